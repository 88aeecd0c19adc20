/*
 * Ties each object's lifetime to the record its Refs share, and forwards destruction and
 * instantiation to the current engine or the template registry. The destroy calls do nothing when
 * no engine is current.
 */
#include "platform/core/Object.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"

namespace Toffola::Platform {
namespace {

// Increments before returning, so the first id is 1 and 0 is never handed out.
std::int64_t NextInstanceId() {
    static std::int64_t next = 0;
    return ++next;
}

}  // namespace

// The life record starts with one count, held by the object itself.
Object::Object(std::string objectName)
    : name(std::move(objectName)), id_(NextInstanceId()), life_(new detail::ObjectLife{this, 1}) {}

Object::~Object() {
    // Clear the pointer before releasing: the release frees the record if no Ref remains, and
    // otherwise surviving Refs must already read null.
    life_->object = nullptr;
    detail::ReleaseLife(life_);
}

void Object::Destroy(Object* obj, float delay) {
    if (Engine* e = Engine::Current()) e->Destroy(obj, delay);
}

void Object::DestroyImmediate(Object* obj) {
    if (Engine* e = Engine::Current()) e->DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (Engine* e = Engine::Current()) e->DontDestroyOnLoad(obj);
}

GameObject* Object::Instantiate(const std::string& templatePath, GameObject* parent) {
    return Templates::Instantiate(templatePath, parent);
}

GameObject* Object::Instantiate(const std::string& templatePath, const Vector3& position,
                                GameObject* parent) {
    GameObject* go = Templates::Instantiate(templatePath, parent);
    // The position is set after the tree is built, so Awake and OnEnable have run before it
    // applies.
    if (go) go->transform()->SetPosition(position);
    return go;
}

GameObject* Object::Instantiate(const GameObject* original, GameObject* parent) {
    if (!original) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    if (original->templateName.empty() || !Templates::Has(original->templateName)) {
        Log::Error("Instantiate: '" + original->name + "' was not built from a template");
        return nullptr;
    }
    return Templates::Instantiate(original->templateName, parent);
}

}  // namespace Toffola::Platform
