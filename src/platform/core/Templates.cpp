/*
 * Passes template registration, lookup and building to the current engine. Without one,
 * registering is silently dropped, Has is false and Instantiate returns null.
 */
#include "platform/core/Templates.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Toffola::Platform {

void Templates::Register(const std::string& path, Factory factory) {
    if (Engine* e = Engine::Current()) e->RegisterTemplate(path, std::move(factory));
}

bool Templates::Has(const std::string& path) {
    Engine* e = Engine::Current();
    return e && e->HasTemplate(path);
}

GameObject* Templates::Instantiate(const std::string& path, GameObject* parent) {
    Engine* e = Engine::Current();
    return e ? e->InstantiateTemplate(path, parent) : nullptr;
}

std::string Templates::NameOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // A path without a slash is its own name; one ending in a slash gives an empty name.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace Toffola::Platform
