/*
 * Turns the running score into a bar fill and three star marks. The level-loaded event resets
 * everything through InitBar, which takes the marks' places from MarkPositions; from then on
 * Update polls the score and lights marks. Both work on the flags in `lit`: Update sets them and
 * InitBar clears them for the next level.
 */
#include "level_play/ProgressBarScript.h"

#include <algorithm>

#include "board/LevelData.h"
#include "level_play/LevelManager.h"
#include "platform/core/Transform.h"

namespace Toffola::Scripts::Level {

namespace {

// Null without a level manager or without level data, so callers test the result before reading
// thresholds.
const LevelData* PlayedLevel() {
    auto* c = LevelManager::THIS;
    return c && c->levelData ? c->levelData.get() : nullptr;
}

}  // namespace

std::array<float, 3> ProgressBarScript::MarkPositions() const {
    const auto* level = PlayedLevel();
    if (!level || level->star3 <= 0) return {0.0f, 0.0f, width};
    // The casts keep the division from truncating: star1 = 500 and star3 = 2000 on a width of 400
    // give 0.25 and so 100. The clamp holds a threshold above star3 at the bar's end.
    const auto at = [&](int threshold) {
        return width * std::clamp(static_cast<float>(threshold) / static_cast<float>(level->star3),
                                  0.0f, 1.0f);
    };
    return {at(level->star1), at(level->star2), width};
}

void ProgressBarScript::InitBar() {
    fillAmount = 0.0f;
    lit = {};
    if (fill) fill->fillAmount = 0.0f;
    // A level without star thresholds has nothing to show on the bar.
    const auto* level = PlayedLevel();
    const bool thresholds = level && level->star3 > 0;
    if (fill) fill->gameObject()->SetActive(thresholds);
    for (const auto& mark : starMarks)
        if (mark) mark->SetActive(thresholds);
    const auto positions = MarkPositions();
    for (std::size_t i = 0; i < starMarks.size(); ++i) {
        if (auto* mark = starMarks[i].Get()) {
            const auto p = mark->transform()->localPosition();
            mark->transform()->SetLocalPosition({positions[i], p.y, p.z});
        }
        if (auto* on = litMarks[i].Get()) on->SetActive(false);
    }
}

void ProgressBarScript::OnEnable() {
    subscription_ = LevelManager::OnLevelLoaded.Subscribe([this] { InitBar(); });
}

void ProgressBarScript::OnDisable() {
    LevelManager::OnLevelLoaded.Unsubscribe(subscription_);
    subscription_ = -1;
}

void ProgressBarScript::Update() {
    const auto* level = PlayedLevel();
    if (!level) return;
    const int score = LevelManager::Score;
    // The fill stops at 1 once the score passes star3. A third threshold of zero or less reads as
    // full, which also avoids dividing by zero.
    fillAmount = level->star3 > 0
                     ? std::min(static_cast<float>(score) / static_cast<float>(level->star3), 1.0f)
                     : 1.0f;
    if (fill) fill->fillAmount = fillAmount;
    const std::array<int, 3> thresholds{level->star1, level->star2, level->star3};
    for (std::size_t i = 0; i < lit.size(); ++i) {
        // A mark that is lit is skipped, so it stays lit even if the score drops. One large gain
        // can light several marks in the same pass.
        if (lit[i] || score < thresholds[i]) continue;
        lit[i] = true;
        if (auto* on = litMarks[i].Get()) on->SetActive(true);
    }
}

}  // namespace Toffola::Scripts::Level
