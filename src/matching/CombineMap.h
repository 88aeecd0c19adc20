#pragma once

#include <cstdint>
#include <vector>

namespace Toffola::Scripts::Items {
class Item;
}

namespace Toffola::Scripts::System::Combiner {

class Combine;

// The match finder's item -> group table (`dic`): an open-addressed table cleared in constant
// time, so a scan allocates nothing once the table has grown to the board's size. It is never
// iterated, so its layout cannot leak into the game's order of events.
class CombineMap {
  public:
    CombineMap();

    // The group `item` was last assigned to, or null when it has none.
    Combine* Find(const Items::Item* item) const;
    void Set(const Items::Item* item, Combine* combine);
    void Clear();

  private:
    struct Entry {
        const Items::Item* key = nullptr;
        Combine* value = nullptr;
        std::uint32_t stamp = 0;
    };

    std::size_t Slot(const Items::Item* item) const;
    void Grow();

    std::vector<Entry> entries_;
    std::uint32_t stamp_ = 1;
    std::size_t size_ = 0;
};

}  // namespace Toffola::Scripts::System::Combiner
