/*
 * Writes one value of the level or the player into a text label, chosen by the name of the object
 * it sits on. OnEnable turns the name into a kind and picks how it is refreshed: the target count
 * in each Update, the others by a routine every kRefreshPeriod. The Limit label also runs
 * TimeCounter, which spends the level's seconds, so it does more than display. Refresh leaves the
 * text as it is while the controller, level or target it needs is absent.
 */
#include "level_play/Counter_.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "level_play/LevelManager.h"
#include "level_play/TargetGUI.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Level {

namespace {

constexpr float kTimeScale = 0.68f;
constexpr int kTimeFontSize = 80;

// The size is written out and must match the list: a larger one would leave a null name for KindOf
// to compare.
constexpr std::array<std::pair<const char*, Counter_::Kind>, 11> kNames{{
    {"Score", Counter_::Kind::Score},
    {"BestScore", Counter_::Kind::BestScore},
    {"Limit", Counter_::Kind::Limit},
    {"Lifes", Counter_::Kind::Lifes},
    {"FailedCount", Counter_::Kind::FailedCount},
    {"FailedPrice", Counter_::Kind::FailedPrice},
    {"FailedDescription", Counter_::Kind::FailedDescription},
    {"Gems", Counter_::Kind::Gems},
    {"TargetScore", Counter_::Kind::TargetScore},
    {"Level", Counter_::Kind::Level},
    {"TargetUIText", Counter_::Kind::TargetUIText},
}};

int OpenLevel() {
    return Platform::PlayerPrefs::GetInt("OpenLevel");
}

}  // namespace

// The match is exact, case included. An unlisted name gives Other, whose text Refresh never
// touches.
Counter_::Kind Counter_::KindOf(const std::string& objectName) {
    for (const auto& [name, kind] : kNames)
        if (objectName == name) return kind;
    return Kind::Other;
}

// 125 seconds give 2 minutes and 125 - 120 = 5, so "02:05". Hours are not split off: 3600 gives
// "60:00". ShowLimit passes no negative value.
std::string Counter_::TimeText(int seconds) {
    const int minutes = seconds / 60;
    char out[16];
    std::snprintf(out, sizeof out, "%02d:%02d", minutes, seconds - 60 * minutes);
    return out;
}

// White at alpha 0.5 gives "#ffffff80": 127.5 rounds to 128, hex 80. The clamp keeps each part to
// two digits, so the text always fits the buffer.
std::string Counter_::ColorText(const Platform::Text& text) {
    auto byte = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    char out[16];
    std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", byte(text.color.r), byte(text.color.g),
                  byte(text.color.b), byte(text.color.a));
    return out;
}

void Counter_::OnEnable() {
    if (!label) label = GetComponent<Platform::Text>();
    // The name decides once what the label shows; it is not looked up at every refresh.
    kind_ = KindOf(gameObject()->name);
    if (kind_ == Kind::TargetUIText) {
        icon_ = GetComponentInParent<TargetScripts::TargetGUI>(true);
        // Update refreshes this kind, so it needs no routine.
        return;
    }
    StartCoroutine(RefreshRoutine());
    // Started whatever the level's limit type is; TimeCounter does not test it either and leaves
    // that to SpendSecond.
    if (kind_ == Kind::Limit) StartCoroutine(TimeCounter());
}

void Counter_::Update() {
    if (kind_ == Kind::TargetUIText) Refresh();
}

Platform::Routine Counter_::RefreshRoutine() {
    while (true) {
        // Refreshing before the wait fills the label as soon as the routine starts.
        Refresh();
        co_await Platform::WaitForSeconds(kRefreshPeriod);
    }
}

Platform::Routine Counter_::TimeCounter() {
    while (true) {
        // The wait comes first, so a full second passes before one is spent. Without a controller,
        // or on the map, the routine ends for good and only a new OnEnable starts another.
        co_await Platform::WaitForSeconds(1.0f);
        LevelManager* controller = LevelManager::THIS;
        if (!controller || controller->gameStatus() == GameState::Map) co_return;
        controller->SpendSecond();
    }
}

void Counter_::Refresh() {
    Platform::Text* text = label.Get();
    if (!text) return;
    LevelManager* controller = LevelManager::THIS;
    // Null without a controller or before it has level data; the cases below test for what they
    // use.
    const LevelData* level = controller ? controller->levelData.get() : nullptr;
    switch (kind_) {
        case Kind::Score:
            text->text = std::to_string(LevelManager::Score);
            break;
        case Kind::BestScore:
            // The key is "Score" and the open level's number: level 12 reads "Score12".
            text->text = "Best score:" + std::to_string(Platform::PlayerPrefs::GetInt(
                                             "Score" + std::to_string(OpenLevel())));
            break;
        case Kind::Limit:
            if (controller && level) ShowLimit(*text, *controller);
            break;
        case Kind::Lifes:
            text->text = std::to_string(services->GetLife());
            break;
        case Kind::FailedCount:
            // A level limited by time offers extra seconds, any other extra moves.
            if (controller && level)
                text->text = "+" + std::to_string(level->limitType == LIMIT::TIME
                                                      ? controller->ExtraFailedSecs
                                                      : controller->ExtraFailedMoves);
            break;
        case Kind::FailedPrice:
            if (controller) text->text = std::to_string(controller->FailedCost);
            break;
        case Kind::FailedDescription:
            if (level && level->target) text->text = level->target->GetFailedDescription();
            break;
        case Kind::Gems:
            text->text = std::to_string(services->Gems());
            break;
        case Kind::TargetScore:
            if (level) text->text = std::to_string(level->star1);
            break;
        case Kind::Level:
            text->text = std::to_string(OpenLevel());
            break;
        case Kind::TargetUIText: {
            auto* target = level ? level->GetTargetObject() : nullptr;
            // The parent icon's sprite name selects which goal to show. For a CollectItems target,
            // a name that fits no goal gives the total still to collect.
            if (target && icon_) text->text = std::to_string(target->GetCount(icon_->spriteName));
            break;
        }
        case Kind::Other:
            break;
    }
}

// The caller must have checked levelData, which is dereferenced at once.
void Counter_::ShowLimit(Platform::Text& text, LevelManager& controller) {
    const LevelData& level = *controller.levelData;
    if (level.limitType == LIMIT::MOVES) {
        const int moves = std::max(0, level.limit);
        text.text = std::to_string(moves);
        // Needed if the label showed a time before, as that branch shrinks it to 0.68.
        transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        if (moves < kLowLimit) {
            text.color = kLowMovesColor;
            text.outlineColor = Platform::Color::white();
        } else {
            text.color = Platform::Color::white();
        }
        return;
    }
    // A limit run below 0 (a second spent after the last check) shows as 00:00.
    text.text = TimeText(std::max(0, level.limit));
    transform()->SetLocalScale({kTimeScale, kTimeScale, 1.0f});
    text.fontSize = kTimeFontSize;
    // Below kLowLimit the sound is for play only; in other states a low limit takes the else
    // branch and its plain colours.
    if (level.limit < kLowLimit && controller.gameStatus() == GameState::Playing) {
        const float now = Platform::Time::time();
        // The flag lets the first sound through, when no earlier time is recorded. After that,
        // however often Refresh runs, sounds stay at least kTimeOutSoundPeriod apart.
        if (!timeOutSounded_ || now - lastTimeOutSound_ >= kTimeOutSoundPeriod) {
            timeOutSounded_ = true;
            lastTimeOutSound_ = now;
            controller.PlaySound("timeOut");
        }
    } else {
        text.color = Platform::Color::white();
        text.outlineColor = kTimeOutline;
    }
}

}  // namespace Toffola::Scripts::Level
