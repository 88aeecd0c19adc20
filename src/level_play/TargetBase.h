#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/SquareBlocks.h"
#include "board/SubTargetContainer.h"
#include "board/Target.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/draw/Sprite.h"

namespace Toffola::Scripts::Level {
class FieldBoard;
class LevelData;
}  // namespace Toffola::Scripts::Level

namespace Toffola::Scripts::TargetScripts {

// What every target kind shares: hearing of destroyed marked objects, marking what counts, and
// the collect flights it started (the cascade loop waits for them).
class TargetBase : public Target {
  public:
    TargetBase();
    ~TargetBase() override;
    TargetBase(const TargetBase&) = delete;
    TargetBase& operator=(const TargetBase&) = delete;

    void MarkCounted(Blocks::Square& layer) override;
    void SetItemTarget(Items::Item& item) override;
    std::vector<Platform::Ref<Platform::GameObject>> CollectFlights() const override;

    // The colour a collect-items entry counts: the colour of its colour sprite ("item_<n>"),
    // else its place in the stored list.
    static int CollectColor(const Level::SubTargetContainer& sub);

    // The entry collects squares: its template carries a square (itself or a child).
    static bool IsTargetSquare(const Level::SubTargetContainer& sub);

    // A flight for `sub` has landed: its count goes down by one. The claims of flights still in
    // the air stay claimed, so that a thing is never counted twice.
    static void Land(Level::SubTargetContainer& sub);

  protected:
    // Flies a copy of `sprite` from `from` to `to`; `landed` runs on arrival.
    void StartFlight(Platform::SpritePtr sprite, Platform::Vector3 from, Platform::Vector3 to,
                     std::function<void()> landed);

    static Level::LevelData* Level();
    // The authored cells of the play level's fields for which `pred` holds.
    static int CountAuthoredCells(const std::function<bool(const Level::SquareBlocks&)>& pred);

  private:
    int subscription_ = -1;
    mutable std::vector<Platform::Ref<Platform::GameObject>> flights_;
};

}  // namespace Toffola::Scripts::TargetScripts
