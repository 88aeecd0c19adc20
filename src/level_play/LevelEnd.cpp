#include "level_play/LevelEnd.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "level_play/CrosssceneData.h"
#include "level_play/IAccountRecord.h"
#include "level_play/LevelManager.h"
#include "level_play/WaitForListNull.h"
#include "level_play/WinTrail.h"
#include "matching/ItemTimeBomb.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/routines/YieldInstructions.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Level {

using Items::Item;
using Items::ItemsTypes;

namespace {

bool IsWon(const Platform::Ref<LevelManager>& c) {
    return c && c->gameStatus() == GameState::Win;
}

// The first bonus item of the active field not fired yet. An item that does not go off when
// fired (protected, not explodable) is not fired again, so the sequence always ends.
Item* NextBonusItem(LevelManager& c, const std::vector<Platform::Ref<Item>>& fired) {
    FieldBoard* field = c.field();
    if (!field) return nullptr;
    for (Item* item : field->GetAllExtaItems()) {
        if (item->destroying || !item->gameObject()->activeInHierarchy()) continue;
        const bool done = std::any_of(fired.begin(), fired.end(),
                                      [item](const auto& ref) { return ref.Get() == item; });
        if (!done) return item;
    }
    return nullptr;
}

void Fire(LevelManager& c, Item& item) {
    if (item.currentType != ItemsTypes::MULTICOLOR) {
        item.DestroyItem(false, true);
        return;
    }
    FieldBoard* field = c.field();
    auto others = field ? field->GetRandomItems(1) : std::vector<Item*>{};
    if (!others.empty()) item.Check(&item, others.front());
}

// Steps 2 to 4: the left-over moves fly to random items and turn them striped.
Platform::Routine ConvertLeftOvers(Platform::Ref<LevelManager> c) {
    auto& level = *c->levelData;
    const bool timeLevel = level.limitType == LIMIT::TIME;
    const int n = timeLevel ? LevelEnd::kMaxBonusTrails
                            : std::clamp(level.limit, 0, LevelEnd::kMaxBonusTrails);
    std::vector<Platform::Ref<Item>> chosen;
    if (FieldBoard* field = c->field())
        for (Item* item : field->GetRandomItems(n))
            chosen.emplace_back(item);

    std::vector<Platform::Ref<Platform::GameObject>> trails;
    for (const auto& ref : chosen) {
        if (!ref || !c) continue;
        const Platform::Vector3 from = c->movesTransform
                                           ? c->movesTransform->transform()->position()
                                           : c->transform()->position();
        Platform::Ref<Item> target = ref;
        Platform::Ref<LevelManager> owner = c;
        auto* trail = WinTrail::Launch(c->winTrail, from, ref->gameObject(), [owner, target] {
            if (!owner || !owner->levelData) return;
            if (owner->levelData->limitType == LIMIT::MOVES)
                owner->levelData->limit = std::max(owner->levelData->limit - 1, 0);
            Item* item = target.Get();
            if (!item || !item->gameObject()->activeInHierarchy() || item->destroying) return;
            item->NextType(Platform::Random::Range(0, 2) == 0 ? ItemsTypes::VERTICAL_STRIPED
                                                              : ItemsTypes::HORIZONTAL_STRIPED);
            // Not protected: the striped items go off in the next step.
            item->ChangeType({}, false);
        });
        trails.emplace_back(trail->gameObject());
        co_await Platform::WaitForSeconds(LevelEnd::kTrailSpacing);
    }
    if (!trails.empty()) {
        WaitForListNull landed(trails);
        co_await landed;
    }
    if (c && c->levelData) c->levelData->limit = 0;
}

// While the board has not settled: a cascade runs or something is still being destroyed (a
// multicolour's paced clearing or a marmalade's flies outlast the cascade that set them off, and
// would add score after the result is booked).
auto Settling(const Platform::Ref<LevelManager>& c) {
    return Platform::WaitWhile([c] {
        if (!c) return false;
        FieldBoard* field = c->field();
        return c->findMatchesStarted || (field && field->DestroyingItemsExist());
    });
}

// Steps 5 and 6: every bonus item left goes off, one at a time, until the board has none.
Platform::Routine FireBonusItems(Platform::Ref<LevelManager> c) {
    std::vector<Platform::Ref<Item>> fired;
    while (c) {
        while (c && !IsWon(c)) {
            Item* item = NextBonusItem(*c, fired);
            if (!item) break;
            fired.emplace_back(item);
            Fire(*c, *item);
            c->dragBlocked = true;
            co_await Platform::WaitForSeconds(LevelEnd::kBonusSpacing);
            if (c) c->FindMatches();
        }
        if (!c) co_return;
        auto settling = Settling(c);
        co_await settling;
        if (c && !IsWon(c) && NextBonusItem(*c, fired)) continue;
        if (!c) co_return;
        // The last search's cascade (refills lining up) ends before the result is booked too,
        // and bonus items it forms go off like the others.
        c->FindMatches();
        auto settled = Settling(c);
        co_await settled;
        if (c && !IsWon(c) && NextBonusItem(*c, fired)) continue;
        co_return;
    }
}

Platform::GameObject* FindBelow(Platform::Transform& t, const std::string& name) {
    for (int i = 0; i < t.childCount(); ++i) {
        Platform::Transform* child = t.GetChild(i);
        if (child->gameObject()->name == name) return child->gameObject();
        if (Platform::GameObject* deeper = FindBelow(*child, name)) return deeper;
    }
    return nullptr;
}

// The banner by its name; a hidden one is looked for below "CanvasGlobal", where the popups are.
Platform::GameObject* PreCompleteBanner() {
    const std::string name = "PreCompleteBanner";
    if (Platform::GameObject* shown = Platform::GameObject::Find(name)) return shown;
    Platform::GameObject* canvas = Platform::GameObject::Find("CanvasGlobal");
    return canvas ? FindBelow(*canvas->transform(), name) : nullptr;
}

}  // namespace

std::string LevelEnd::ScoreKey(int level) {
    return "Score" + std::to_string(level);
}

std::string LevelEnd::StarsKey(int level) {
    char key[32];
    std::snprintf(key, sizeof key, "Level.%03d.StarsCount", level);
    return key;
}

Platform::Routine LevelEnd::PreWinAnimationsCor(Platform::Ref<LevelManager> c,
                                                std::shared_ptr<IAccountRecord> account,
                                                bool showCompleteWord) {
    if (!c || !c->levelData) co_return;
    if (showCompleteWord && c->CompleteWord) c->CompleteWord->SetActive(true);

    co_await ConvertLeftOvers(c);
    if (!c) co_return;
    co_await FireBonusItems(c);
    if (!c) co_return;

    while (c && c->dragBlocked)
        co_await Platform::WaitForFixedUpdate{};
    co_await Platform::WaitForSeconds(1.0f);
    if (!c) co_return;
    // Something set off late may have started a cascade in that second: it ends first.
    auto rest = Settling(c);
    co_await rest;
    if (!c) co_return;

    BookResult(*c, account.get());

    CrosssceneData::win = true;
    Platform::Ref<Platform::GameObject> banner = PreCompleteBanner();
    if (banner) banner->SetActive(true);
    co_await Platform::WaitForSeconds(kBannerSeconds);
    if (banner) banner->SetActive(false);
    if (c) c->gameStatus(GameState::Win);
}

void LevelEnd::BookResult(LevelManager& c, IAccountRecord* account) {
    using Platform::PlayerPrefs;
    AccountProgress* user = account ? account->LocalUser() : nullptr;
    const int score = LevelManager::Score;

    if (user && c.currentLevel == user->Deaths) {
        user->Deaths += 1;
        user->Coins += kFrontierCoins;
        user->Score += kFrontierGems;
        account->SaveData();
        account->SaveNewCoins();
        Platform::Log::Info("level++");
        if (c.EarnCoin) c.EarnCoin->SetActive(true);
    }

    const std::string scoreKey = ScoreKey(c.currentLevell);
    if (PlayerPrefs::GetInt(scoreKey) < score) {
        PlayerPrefs::SetInt(scoreKey, score);
        if (user) {
            user->Kills += score;
            Platform::Log::Info("score++");
            account->SaveData();
        }
    }

    const std::string starsKey = StarsKey(c.currentLevell);
    if (PlayerPrefs::GetInt(starsKey, 0) < c.stars) {
        PlayerPrefs::SetInt(starsKey, c.stars);
        Platform::Log::Info("stars " + std::to_string(c.stars));
    }

    if (PlayerPrefs::GetInt(scoreKey) < score) PlayerPrefs::SetInt(scoreKey, score);

    const int best = PlayerPrefs::GetInt(ScoreKey(c.currentLevel));
    Platform::Log::Info("best score " + std::to_string(best));
    if (user) {
        user->Kills += best;
        account->SaveData();
    }
    PlayerPrefs::Save();
}

void LevelEnd::ContinueAfterFailure(LevelManager& c, bool timeBomb) {
    if (c.levelData && !timeBomb) {
        if (c.levelData->limitType == LIMIT::MOVES)
            c.levelData->limit += c.ExtraFailedMoves;
        else
            c.levelData->limit += c.ExtraFailedSecs;
    }
    // Every continue gives the bombs on the board more turns.
    for (const auto& field : c.fieldBoards) {
        if (!field) continue;
        for (Item* item : field->GetItems())
            if (item->currentType == ItemsTypes::TimeBomb)
                if (auto* bomb = dynamic_cast<Items::itemTimeBomb*>(item))
                    bomb->timer += kBombContinueTurns;
    }
    c.gameStatus(GameState::Playing);
}

void LevelEnd::GiveUp(LevelManager& c) {
    c.gameStatus(GameState::GameOver);
}

}  // namespace Toffola::Scripts::Level
