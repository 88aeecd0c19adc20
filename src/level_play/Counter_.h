#pragma once

#include <memory>
#include <string>

#include "level_play/LevelScreenServices.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::TargetScripts {
class TargetGUI;
}

namespace Toffola::Scripts::Level {

class LevelManager;

// A numeric label of the level screen or of its popups. What it shows follows from its
// object's name ("Score", "Limit", "Lifes", ...); it refreshes every 0.5 s while enabled, the
// target icon number ("TargetUIText") every frame. The "Limit" label also runs the once-a-second
// time counter of a time level.
class Counter_ : public Platform::Behaviour {
  public:
    enum class Kind {
        Other,
        Score,
        BestScore,
        Limit,
        Lifes,
        FailedCount,
        FailedPrice,
        FailedDescription,
        Gems,
        TargetScore,
        Level,
        TargetUIText
    };

    static constexpr float kRefreshPeriod = 0.5f;
    static constexpr int kLowLimit = 6;
    static constexpr float kTimeOutSoundPeriod = 5.0f;
    static constexpr Platform::Color kLowMovesColor = Platform::Color::FromBytes(255, 132, 222);
    static constexpr Platform::Color kTimeOutline = Platform::Color::FromBytes(148, 61, 95);

    // The label written to; its own Text unless set.
    Platform::Ref<Platform::Text> label;
    std::shared_ptr<LevelScreenServices> services = std::make_shared<LevelScreenServices>();

    static Kind KindOf(const std::string& objectName);
    // "mm:ss" of a time limit in seconds.
    static std::string TimeText(int seconds);
    // A label's colour as "#rrggbbaa" (what a tint check reads).
    static std::string ColorText(const Platform::Text& text);

    // Sets the text (and, for "Limit", the tint) now.
    void Refresh();

    void OnEnable() override;
    void Update() override;

  private:
    Platform::Routine RefreshRoutine();
    Platform::Routine TimeCounter();
    void ShowLimit(Platform::Text& text, LevelManager& controller);

    Kind kind_ = Kind::Other;
    Platform::Ref<TargetScripts::TargetGUI> icon_;
    float lastTimeOutSound_ = 0.0f;
    bool timeOutSounded_ = false;
};

}  // namespace Toffola::Scripts::Level
