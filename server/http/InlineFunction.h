/*
 * Stores a callable in a buffer inside the object and drives it through a table of three function
 * pointers, one constant table per stored type and storage place. The constructor picks the table
 * once, inline or heap; from then on calls, moves and destruction go through ops_ without knowing
 * the type. A null ops_ means that storage_ holds nothing to destroy, and Take and Reset keep the
 * two in step.
 */
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace Toffola::Server {

template <class Signature, std::size_t Size>
class InlineFunction;

// A move-only callable kept in `Size` bytes inside the object, so that handing a completion from
// one step of a request to the next allocates nothing (std::function keeps anything but a small
// trivially copyable callable on the heap). A callable too large for the buffer, or whose move may
// throw, is kept on the heap instead.
template <class R, class... Args, std::size_t Size>
class InlineFunction<R(Args...), Size> {
  public:
    InlineFunction() noexcept = default;
    InlineFunction(std::nullptr_t) noexcept {}
    template <class F,
              class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InlineFunction> &&
                                       std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InlineFunction(F&& f) {
        using Stored = std::decay_t<F>;
        // With Size 16, a lambda capturing two 8-byte pointers fits inline; one capturing three
        // needs 24 bytes, so storage_ holds just a pointer to it.
        if constexpr (Fits<Stored>()) {
            ::new (static_cast<void*>(storage_)) Stored(std::forward<F>(f));
            ops_ = &kInline<Stored>;
        } else {
            *reinterpret_cast<Stored**>(storage_) = new Stored(std::forward<F>(f));
            ops_ = &kOnHeap<Stored>;
        }
    }
    InlineFunction(InlineFunction&& other) noexcept { Take(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            // Reset must come first: Take overwrites storage_ without destroying what is there,
            // and does nothing at all when `other` is empty.
            Reset();
            Take(other);
        }
        return *this;
    }
    InlineFunction& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~InlineFunction() { Reset(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }
    // Calling needs a non-empty object: ops_ is dereferenced without a check.
    R operator()(Args... args) { return ops_->call(storage_, std::forward<Args>(args)...); }

  private:
    struct Ops {
        R (*call)(void*, Args&&...);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class F>
    static constexpr bool Fits() {
        // The move must not throw because Take is noexcept, where an exception would end the
        // program.
        return sizeof(F) <= Size && alignof(F) <= alignof(std::max_align_t) &&
               std::is_nothrow_move_constructible_v<F>;
    }

    template <class F>
    static constexpr Ops kInline{
        [](void* at, Args&&... args) -> R {
            return (*std::launder(static_cast<F*>(at)))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept {
            F* source = std::launder(static_cast<F*>(from));
            ::new (to) F(std::move(*source));
            source->~F();
        },
        [](void* at) noexcept { std::launder(static_cast<F*>(at))->~F(); }};

    // Moving copies the pointer only, so the callable keeps its address and its own move
    // constructor never runs.
    template <class F>
    static constexpr Ops kOnHeap{
        [](void* at, Args&&... args) -> R {
            return (**static_cast<F**>(at))(std::forward<Args>(args)...);
        },
        [](void* to, void* from) noexcept { *static_cast<F**>(to) = *static_cast<F**>(from); },
        [](void* at) noexcept { delete *static_cast<F**>(at); }};

    void Take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(storage_, other.storage_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    // ops_ is cleared before destroy runs, so a callable whose destructor reaches back to this
    // object finds it empty and is not destroyed twice.
    void Reset() noexcept {
        if (auto* ops = std::exchange(ops_, nullptr)) ops->destroy(storage_);
    }

    static_assert(Size >= sizeof(void*));
    alignas(std::max_align_t) unsigned char storage_[Size];
    const Ops* ops_ = nullptr;
};

}  // namespace Toffola::Server
