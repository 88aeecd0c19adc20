#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "board/BoardCell.h"
#include "board/ItemMatch.h"
#include "board/ItemMatchFinder.h"
#include "board/ItemsTypes.h"
#include "matching/BonusItemCombiner.h"
#include "matching/Combine.h"
#include "matching/CombineHooks.h"
#include "matching/CombineMap.h"

namespace Toffola::Scripts::Items {
class Item;
}
namespace Toffola::Scripts::Blocks {
class Square;
}
namespace Toffola::Scripts::Level {
class FieldBoard;
}

namespace Toffola::Scripts::System::Combiner {

// The match finder: finds the lines of three or more like items on a field, joins crossing
// lines, and decides the bonus each group forms. One belongs to the level controller, which
// hands it to the items as their ItemMatchFinder (the swap's acceptance test and the landing
// check ask it for the groups around one item).
//
// A scan works on groups kept by the manager and reused from scan to scan, so a scan of a
// board without matches allocates nothing; the groups handed back are copies.
class CombineManager : public Items::ItemMatchFinder {
  public:
    std::vector<Combine*> match3Combines;  // the lines of the last scan (scratch)
    CombineMap dic;                        // item -> its group (scratch)
    int maxCols = 0;
    int maxRows = 0;
    bool vChecking = false;
    BonusItemCombiner bonusItemCombiner;
    CombineHooks hooks;

    // With the bonus patterns of the templates under Resources/Items.
    CombineManager();
    // With the given bonus patterns.
    explicit CombineManager(std::vector<ItemCombineBehaviour> patterns);
    CombineManager(const CombineManager&) = delete;
    CombineManager& operator=(const CombineManager&) = delete;
    ~CombineManager() override;

    // The final groups of `field`: merged, trimmed, with nextType set. `allFoundCombines`
    // receives the raw lines as the scan found them, before merging and trimming.
    // `prioritiseItem` has no effect (the bonus decision runs with no preferred type).
    std::vector<Combine> GetCombines(Level::FieldBoard& field,
                                     std::vector<Combine>& allFoundCombines,
                                     Items::ItemsTypes prioritiseItem = Items::ItemsTypes::NONE);
    std::vector<Combine> GetCombines(Level::FieldBoard& field, Items::ItemsTypes prioritiseItem);
    // For the items' initial match removal: the final groups that have members, followed by the
    // raw lines, as handles (the removal recolours the items of both).
    std::vector<Items::ItemMatch> GetCombines(Level::FieldBoard& field) override;

    // The scan without copies: the groups stay valid until this manager's next scan, region
    // search.
    const std::vector<Combine*>& Scan(Level::FieldBoard& field,
                                      std::vector<Combine>* allFoundCombines = nullptr);

    // Runs the scan and returns the members of every non-empty group. With `setNextItemType`,
    // the member of each bonus-forming group chosen to become the bonus gets its nextType:
    // the last dragged item, or the last switched one when the dragged one's colour differs,
    // when it is a member; else a random member.
    std::vector<std::vector<Items::Item*>> GetCombinedItems(Level::FieldBoard& field,
                                                            bool setNextItemType);

    // The groups formed around `item`: its connected region made into one group and decided.
    // (Item.GetMatchesAround adds their number to the combo counter.)
    std::vector<Combine> GetCombinesAround(Items::Item& item);
    // The same groups as the items keep them (handles to the members).
    std::vector<Items::ItemMatch> GetMatchesAround(Items::Item& item) override;
    static Items::ItemMatch ToItemMatch(const Combine& combine);

    // The bonus `combine` forms (SetNextItemType); `foundItems` receives the members on the
    // pattern's cells.
    Items::ItemsTypes SetNextItemType(const Combine& combine,
                                      std::vector<Items::Item*>& foundItems);

  private:
    // Merges crossing groups of `foundCombines` (this manager's scratch groups, with `d`
    // mapping each item to its group) and decides their bonuses.
    const std::vector<Combine*>& CheckCombines(CombineMap& d,
                                               std::span<Combine* const> foundCombines);
    const std::vector<Combine*>& CombinesAround(Items::Item& item);
    void Reserve();
    Combine* NewCombine();
    template <bool kVertical>
    void ScanLine(const Level::BoardCell* first, std::size_t stride, int line, int length);
    Combine* MergeCombines(Combine& g, Combine& o);
    void Decide(Combine& g);
    static std::uint8_t& MarksOf(const Combine* c);
    static bool IsMergedAway(const Combine* c);

    void AddToGroup(Combine& group, const Level::BoardCell& cell, int line, int at);
    // The group member `i` of `g` was last put in (the vertical pass's, then merges), and
    // putting it in another: by the member's cell while every member of the scan sits on its
    // own square (`byCell_`), else through `dic` by item.
    Combine* GroupOf(CombineMap& d, const Combine& g, std::size_t i) const;
    void SetGroup(CombineMap& d, const Combine& g, std::size_t i, Combine* group);

    struct CellGroup {
        Combine* group = nullptr;
        std::uint32_t stamp = 0;  // current when equal to cellStamp_
    };
    std::vector<CellGroup> cellGroups_;
    std::uint32_t cellStamp_ = 0;
    bool byCell_ = false;

    std::vector<Level::BoardCell> padded_;  // the cells of a field whose array is short
    // A group and what CheckCombines knows of it (instead of searching lists).
    enum Mark : std::uint8_t { kMergedAway = 1, kInResult = 2 };
    struct Pooled {
        Combine combine;  // first: a group's address is its entry's
        std::uint8_t marks = 0;
    };
    std::deque<Pooled> pool_;  // stable addresses; groups are reused from scan to scan
    std::size_t used_ = 0;
    std::vector<Combine*> result_;
    std::vector<Items::Item*> found_;
    std::vector<Level::IntVector2> foundPositions_;
    Combine keep_;
    std::vector<Items::Item*> region_;
    std::vector<const Blocks::Square*> visited_;
};

}  // namespace Toffola::Scripts::System::Combiner
