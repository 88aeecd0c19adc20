#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>

namespace Toffola::Server {

// The memory of one connection's current request: the parser's header fields and body, the
// decoded form and the views the application gets all come from a buffer inside the connection,
// handed out in order and taken back as a whole when the next request begins. A request larger
// than the buffer takes the rest from the heap, given back at the same time.
class SessionArena {
  public:
    SessionArena() = default;
    SessionArena(const SessionArena&) = delete;
    SessionArena& operator=(const SessionArena&) = delete;

    std::pmr::memory_resource* Memory() { return &memory_; }
    // Call only once nothing of the previous request is in use.
    void Reset() { memory_.release(); }

    // A standard allocator over the arena, for containers that take one (Beast's fields).
    template <class T>
    class Allocator {
      public:
        using value_type = T;
        explicit Allocator(SessionArena& arena) noexcept : memory_(arena.Memory()) {}
        template <class U>
        Allocator(const Allocator<U>& other) noexcept : memory_(other.memory_) {}
        T* allocate(std::size_t n) {
            return static_cast<T*>(memory_->allocate(n * sizeof(T), alignof(T)));
        }
        void deallocate(T* p, std::size_t n) noexcept {
            memory_->deallocate(p, n * sizeof(T), alignof(T));
        }
        template <class U>
        bool operator==(const Allocator<U>& other) const noexcept {
            return memory_ == other.memory_;
        }

      private:
        template <class U>
        friend class Allocator;
        std::pmr::memory_resource* memory_;
    };

  private:
    // Room for a few typical requests (headers, a form, its decoded copy and the fields' lists).
    static constexpr std::size_t kBytes = 8192;
    alignas(std::max_align_t) std::array<std::byte, kBytes> bytes_;
    std::pmr::monotonic_buffer_resource memory_{bytes_.data(), bytes_.size(),
                                                std::pmr::new_delete_resource()};
};

}  // namespace Toffola::Server
