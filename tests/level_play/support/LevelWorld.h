#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/Item.h"
#include "board/Target.h"
#include "level_play/CascadeBoard.h"
#include "level_play/LevelManager.h"
#include "level_play/LevelServices.h"
#include "platform/core/Engine.h"

namespace Toffola::Tests {

// A target kind whose decisions the test sets; it counts the win/lose checks.
class SwitchTarget : public Scripts::TargetScripts::Target {
  public:
    static inline bool totalReached = false;
    static inline bool sublevelReached = false;
    static inline int totalChecks = 0;

    int GetDestinationCount() override { return 0; }
    int GetDestinationCountSublevel() override { return 0; }
    void InitTarget() override {}
    int CountTarget() override { return 0; }
    int GetCount(const std::string&) override { return 0; }
    int CountTargetSublevel() override { return 0; }
    void FulfillTarget(std::span<Scripts::Items::Item* const>) override {}
    void FulfillTarget(std::span<Scripts::Blocks::Square* const>) override {}
    bool IsTargetReachedSublevel() override { return sublevelReached; }
    bool IsTotalTargetReached() override {
        ++totalChecks;
        return totalReached;
    }
};

class TestBoard;

// A plain coloured item standing in for the item code's: it falls for a few frames when made
// falling, then lands (the board's landing check); destruction removes it at once, unless it is
// set to hang in its destruction once.
class TestItem : public Scripts::Items::Item {
  public:
    TestBoard* owner = nullptr;
    int fallFrames = 0;
    bool hangOnce = false;
    bool hidden = false;

    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void Update() override;
    void GenColor() override;
    void DestroyItem(bool showScore = false, bool particles = true,
                     Scripts::Items::Item* explodedItem = nullptr,
                     bool explEffect = false) override;
};

// The cascade's view of items and matching for the tests: a line scan of three or more like
// plain items, destroyed squares refilled in place with falling items, and counters of what the
// controller asked for.
class TestBoard : public Scripts::Level::CascadeBoard {
  public:
    struct PipelineCall {
        int pass;
        std::vector<Scripts::Items::ItemsTypes> nextTypes;
    };

    int colorLimit = 5;
    int fallFrames = 3;
    // Landed items mark the lines they form and add them to the combo, as items do.
    bool markOnLanding = true;
    // Added to the combo whenever the pipeline runs.
    int comboPerPipeline = 0;
    // The bonus every found group forms.
    Scripts::Items::ItemsTypes groupBonus = Scripts::Items::ItemsTypes::NONE;
    // Colours of the next refills, in order; then colours that form no line.
    std::vector<int> refillColours;
    // Frames a destroyed item's square stays empty before its refill enters.
    int refillDelayFrames = 0;
    std::vector<PipelineCall> pipelineCalls;
    // The squares (column, row) of the items whose animator the controller halted, in order.
    std::vector<std::pair<int, int>> halted;
    std::vector<Platform::Ref<Platform::GameObject>> flights;
    int directionAnimations = 0;

    ItemFactory MakeItemFactory() override;
    // The fixture fields are made without lines: the field is ready in the next frame.
    std::function<Platform::Routine(Scripts::Level::FieldBoard&)> DeleteMatches() override {
        return &FieldReady;
    }
    static Platform::Routine FieldReady(Scripts::Level::FieldBoard& field);
    std::vector<Scripts::Level::MatchGroup> GetCombines(Scripts::Level::FieldBoard& f) override;
    std::vector<std::vector<Scripts::Items::Item*>> GetCombinedItems(
        Scripts::Level::FieldBoard& f) override;
    void DestroyPipeline(const std::vector<Scripts::Items::Item*>& items,
                         const Scripts::System::Delays& delays,
                         std::function<void()> finished) override;
    void HaltAnimator(Scripts::Items::Item& item) override;
    void SetHidden(Scripts::Items::Item& item, bool hidden) override;
    void PlayDirectionAnimation(Scripts::Items::Item& item,
                                std::function<void()> finished) override;
    std::vector<Platform::Ref<Platform::GameObject>> CollectFlights() override { return flights; }

    void Landed(TestItem& item);
    // A destroyed item's square gets a new falling item (the items above stand still), at once
    // or after `refillDelayFrames`.
    void Refill(Scripts::Blocks::Square& square);
    Platform::Routine RefillLater(Platform::Ref<Scripts::Blocks::Square> square, int frames);
    void Fill(Scripts::Blocks::Square& square);
    // A colour for `square` that forms no line with its neighbours.
    int SafeColour(const Scripts::Blocks::Square& square) const;
};

// What the controller asked of the parts around it.
class TestServices : public Scripts::Level::LevelServices {
  public:
    std::vector<Scripts::Level::GameState> adStates;
    int preFailedOpened = 0;
    int bombFailedOpened = 0;
    int ratePrompts = 0;
    int rateEvery = 0;
    int hintStarts = 0;

    void CheckAdsEvents(Scripts::Level::GameState state) override { adStates.push_back(state); }
    int ShowRateEvery() override { return rateEvery; }
    void OpenRatePrompt() override { ++ratePrompts; }
    void StartHintScanner() override { ++hintStarts; }
    void OpenPreFailed(Scripts::Level::LevelManager&, bool timeBomb) override {
        ++(timeBomb ? bombFailedOpened : preFailedOpened);
    }
};

// An engine on the virtual clock with the fixture levels, a fresh key-value store and one level
// controller on the camera object, its parts replaced by the test ones.
class LevelWorld {
  public:
    LevelWorld();
    ~LevelWorld();

    std::filesystem::path dataDir;
    Platform::Engine engine;
    std::shared_ptr<TestBoard> board = std::make_shared<TestBoard>();
    std::shared_ptr<TestServices> services = std::make_shared<TestServices>();
    Scripts::Level::LevelManager* controller = nullptr;
    int turnEnds = 0;

    // Makes the controller and runs its first frame (the map).
    Scripts::Level::LevelManager* MakeController();
    // Opens level `n` as the test-play key does and runs until Playing.
    bool StartLevel(int n);
    // Runs frames until no cascade runs (bounded).
    bool RunUntilSettled(double maxSeconds = 30.0);
    // Paints the item at (col, row) of the active field.
    TestItem* ItemAt(int col, int row) const;
    void Paint(int col, int row, int colour) const;
    // The player's pointer pressed on the item at (col, row), and released, one frame each.
    void Press(int col, int row);
    void Release();
    // The swap routine's part of a move: blocks dragging, spends the move, asks for matches and
    // hands the marked items to the cascade.
    void Move(const std::vector<std::pair<int, int>>& matched);

  private:
    int turnEndSubscription_ = -1;
};

}  // namespace Toffola::Tests
