#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/core/MissingReferenceException.h"
#include "platform/core/Object.h"

namespace Toffola::Platform {

// The only way to keep a reference to an engine object beyond the current call: a weak handle
// that tests false once the object is destroyed. Copying is a pointer copy and a counter bump.
// Get() returns null when the object is gone; -> and * throw MissingReferenceException then.
// Two Refs compare equal when they reach the same live object, or are both empty/gone.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: implicit by design
    Ref(T* p) : ptr_(p) {   // NOLINT: implicit by design
        if (p) Attach(static_cast<const Object*>(p)->life());
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : ptr_(o.ptr_) {  // NOLINT: implicit by design
        if (o.life_) Attach(o.life_);
    }
    Ref(const Ref& o) : ptr_(o.ptr_) {
        if (o.life_) Attach(o.life_);
    }
    Ref(Ref&& o) noexcept : life_(o.life_), ptr_(o.ptr_) {
        o.life_ = nullptr;
        o.ptr_ = nullptr;
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) Ref(o).Swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).Swap(*this);
        return *this;
    }
    ~Ref() { Reset(); }

    void Reset() {
        if (life_) detail::ReleaseLife(life_);
        life_ = nullptr;
        ptr_ = nullptr;
    }
    T* Get() const { return life_ && life_->object ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

  private:
    template <class U>
    friend class Ref;

    void Attach(detail::ObjectLife* life) {
        life_ = life;
        detail::AddLifeRef(life_);
    }
    void Swap(Ref& o) noexcept {
        std::swap(life_, o.life_);
        std::swap(ptr_, o.ptr_);
    }
    T* Checked() const {
        T* p = Get();
        if (!p) throw MissingReferenceException();
        return p;
    }

    detail::ObjectLife* life_ = nullptr;
    T* ptr_ = nullptr;
};

}  // namespace Toffola::Platform
