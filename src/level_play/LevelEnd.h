#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"

namespace Toffola::Scripts::Level {

class IAccountRecord;
class LevelManager;

// The end of a level: the won side's sequence (left-over moves into striped items, the board
// fired, the result booked, the banner) and the losing side's continue and give-up.
class LevelEnd {
  public:
    static constexpr int kMaxBonusTrails = 5;
    static constexpr float kTrailSpacing = 0.3f;
    static constexpr float kBonusSpacing = 0.1f;
    static constexpr float kBannerSeconds = 3.0f;
    static constexpr int kFrontierCoins = 10;
    static constexpr int kFrontierGems = 5;
    static constexpr int kBombContinueTurns = 5;

    // The routine of PreWinAnimations, run on the controller. `showCompleteWord` is off when the
    // wallet takes a life every game. `account` may be none (a guest without a record).
    static Platform::Routine PreWinAnimationsCor(Platform::Ref<LevelManager> controller,
                                                 std::shared_ptr<IAccountRecord> account,
                                                 bool showCompleteWord = true);

    // Books a win: the frontier reward, the best score, the stars, the accumulated score.
    static void BookResult(LevelManager& controller, IAccountRecord* account);

    // The key-value store keys of a level's best score and best star count.
    static std::string ScoreKey(int level);
    static std::string StarsKey(int level);

    // The player continues after a failure: a used-up limit gets its extra moves or seconds
    // (none after a time bomb), then play goes on.
    static void ContinueAfterFailure(LevelManager& controller, bool timeBomb);
    // The player gives up: the failed menu.
    static void GiveUp(LevelManager& controller);
};

}  // namespace Toffola::Scripts::Level
