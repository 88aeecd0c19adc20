/*
 * Forwards transform and tag queries to the owning game object, answering null or false while none
 * is attached.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"

namespace Toffola::Platform {

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

bool Component::CompareTag(const std::string& tag) const {
    return gameObject_ && gameObject_->CompareTag(tag);
}

}  // namespace Toffola::Platform
