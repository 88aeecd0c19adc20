/*
 * Finds an item's slot by hashing its address and probing forward until the key or a stale slot
 * turns up. A slot is filled only while its stamp equals the table's, so raising that stamp
 * empties the table at once. Single entries are never removed, which is why a probe may stop at
 * the first stale slot.
 */
#include "matching/CombineMap.h"

#include <bit>
#include <cstdint>

namespace Toffola::Scripts::System::Combiner {

CombineMap::CombineMap() : entries_(256) {}

std::size_t CombineMap::Slot(const Items::Item* item) const {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(item));
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    // The table size is a power of two, so this mask does the work of a modulo.
    return static_cast<std::size_t>(h >> 20) & (entries_.size() - 1);
}

Combine* CombineMap::Find(const Items::Item* item) const {
    for (std::size_t i = Slot(item);; i = (i + 1) & (entries_.size() - 1)) {
        const Entry& e = entries_[i];
        if (e.stamp != stamp_) return nullptr;
        if (e.key == item) return e.value;
    }
}

void CombineMap::Set(const Items::Item* item, Combine* combine) {
    // Keeping the table at most half full guarantees the stale slot that ends both probe loops.
    // With 256 slots, a Set on 128 entries doubles the table first, even for a known key.
    if ((size_ + 1) * 2 > entries_.size()) Grow();
    for (std::size_t i = Slot(item);; i = (i + 1) & (entries_.size() - 1)) {
        Entry& e = entries_[i];
        if (e.stamp != stamp_) {
            e = {item, combine, stamp_};
            ++size_;
            return;
        }
        if (e.key == item) {
            e.value = combine;
            return;
        }
    }
}

void CombineMap::Clear() {
    size_ = 0;
    if (++stamp_ == 0) {  // the stamp wrapped: old entries could look current
        for (Entry& e : entries_)
            e.stamp = 0;
        stamp_ = 1;
    }
}

void CombineMap::Grow() {
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.assign(std::bit_ceil(old.size() * 2), Entry{});
    // Only entries with the old current stamp move over; the fresh slots carry stamp 0, which is
    // stale under the restarted stamp 1.
    const std::uint32_t live = stamp_;
    stamp_ = 1;
    size_ = 0;
    for (const Entry& e : old)
        if (e.stamp == live) Set(e.key, e.value);
}

}  // namespace Toffola::Scripts::System::Combiner
