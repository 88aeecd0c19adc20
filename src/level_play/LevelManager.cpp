/*
 * Runs a level from the map to its win or failure as a state machine: gameStatus stores the new
 * state and EnterState does that state's work. Preparing a level loads its data, makes one board
 * per field and builds them side by side; the camera, moved with this object, then flies to the
 * active one. During play, FindMatches starts the FallingDown cascade, whose end in EndTurn can
 * lead to CheckWinLose, which picks the next state. The flags findMatchesStarted, animStarted and
 * reshufflePending_ keep two cascades, flights or reshuffles from running together.
 */
#include "level_play/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "board/ItemGenerator.h"
#include "board/LoadingManager.h"
#include "board/Square.h"
#include "level_play/CrosssceneData.h"
#include "level_play/DebugHotKeys.h"
#include "level_play/GameBlocker.h"
#include "level_play/LevelTouch.h"
#include "level_play/OrientationGameCameraHandle.h"
#include "level_play/WaitWhileCollect.h"
#include "level_play/WaitWhileDestroying.h"
#include "level_play/WaitWhileFall.h"
#include "platform/animation/Tweens.h"
#include "platform/audio/SoundBase.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/TextMesh.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/storage/PlayerPrefs.h"

namespace Toffola::Scripts::Level {

using Blocks::Square;
using Items::Item;
using Platform::GameObject;
using Platform::Vector3;

LevelManager* LevelManager::THIS = nullptr;
int LevelManager::Score = 0;

namespace {

constexpr float kFieldStartX = -0.9f;
constexpr float kFieldSpacing = 15.0f;
constexpr float kFieldZ = -10.0f;
// World units per second: a flight over 15 units takes 1.5 seconds.
constexpr float kFlightSpeed = 10.0f;
constexpr float kDragBlockExpiry = 3.0f;
constexpr int kFreePasses = 10;
// Invoke and CancelInvoke must use the same name, or DragBlocked could not cancel an earlier
// expiry.
const char* const kClearDragBlock = "ClearDragBlock";

Platform::Vector2 Flat(const Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

LevelManager::LevelManager() = default;

// --- States ---------------------------------------------------------------------------------

GameState LevelManager::GetGameStatus() {
    // Without a controller in the scene the state reads as Map.
    return THIS ? THIS->GameStatus : GameState::Map;
}

void LevelManager::gameStatus(GameState state) {
    // Stored before EnterState runs, because the work of a state reads GameStatus and may itself
    // call gameStatus again, as EnterMap does.
    GameStatus = state;
    if (services) services->CheckAdsEvents(state);
    EnterState(state);
}

void LevelManager::EnterState(GameState state) {
    switch (state) {
        case GameState::Map:
            EnterMap();
            break;
        case GameState::PrepareGame:
            EnterPrepareGame();
            break;
        case GameState::Tutorial:
            OnWaitForTutorial.Invoke();
            services->WaitForTutorial(*this);
            break;
        case GameState::Playing:
            services->StartHintScanner();
            break;
        case GameState::PreFailed:
            // The failed word comes after 1 second and the popup after 3, both counted from
            // entering the state, so the word stands alone for about 2 seconds.
            Invoke(
                [this] {
                    if (FailedWord) FailedWord->SetActive(true);
                },
                1.0f, "ShowFailedWord");
            Invoke([this] { services->OpenPreFailed(*this, false); }, 3.0f, "OpenPreFailed");
            break;
        case GameState::GameOver:
            services->ShowMenuFailed(*this);
            OnLose.Invoke();
            break;
        case GameState::ChangeSubLevel:
            // The last sub-level has no field after it, so the step is taken only before it.
            if (currentSubLevel != GetLastSubLevel()) ChangeSubLevel();
            break;
        case GameState::PreWinAnimations:
            services->PreWinAnimations(*this);
            break;
        case GameState::Win:
            OnMenuComplete.Invoke();
            services->ShowMenuComplete(*this);
            PlaySound("complete");
            OnWin.Invoke();
            break;
        case GameState::WaitForPopup:
            // The idle routine is started afresh for the current field. Stopping the old one first
            // keeps two of them from playing direction animations at once.
            StopCoroutine(idleDirection_);
            idleDirection_ = StartCoroutine(IdleItemsDirection());
            FlyToActiveField();
            break;
        case GameState::BombFailed:
            Invoke([this] { services->OpenPreFailed(*this, true); }, 0.3f, "OpenPreFailed");
            break;
        // These states have no entry work of their own; they matter through the code that checks
        // GameStatus, such as RegenMatches for RegenLevel.
        case GameState::RegenLevel:
        case GameState::Pause:
        case GameState::WaitAfterClose:
        case GameState::BlockedGame:
            break;
    }
}

void LevelManager::EnterMap() {
    // A stored OpenLevelTest above 0 skips the map and prepares the level at once, unless a
    // RestartLevel object is in the scene.
    if (Platform::PlayerPrefs::GetInt("OpenLevelTest") > 0 && !GameObject::Find("RestartLevel")) {
        gameStatus(GameState::PrepareGame);
        if (!testByPlay) {
            // The request is used up here, so the next time the map is entered it is really shown.
            // With testByPlay set it stays for the next start.
            Platform::PlayerPrefs::SetInt("OpenLevelTest", 0);
            Platform::PlayerPrefs::Save();
        }
    } else {
        SetLevel();
        EnableMap(true);
        OnMapState.Invoke();
    }
    const int every = services->ShowRateEvery();
    // Read after the branch above, so a level prepared there is already counted. With every at 3,
    // the prompt can come at counts 3, 6 and 9; the test for every above 0 also keeps the
    // remainder from dividing by zero.
    const int started = CrosssceneData::passLevelCounter;
    if (started > 0 && every > 0 && started % every == 0 &&
        Platform::PlayerPrefs::GetInt("Rated") == 0)
        services->OpenRatePrompt();
}

void LevelManager::EnterPrepareGame() {
    services->StartHintScanner();
    ++CrosssceneData::passLevelCounter;
    // Must run before the target is looked at below, since it is what loads levelData.
    PrepareGame();
    collectIngredients = false;
    if (levelData && levelData->target && !levelData->target->templates.empty()) {
        // The template is probed once: an item that is not a simple one is an ingredient.
        const std::string& path = levelData->target->templates.front();
        if (GameObject* probe = Platform::Templates::Instantiate(path)) {
            if (auto* item = probe->GetComponentInChildren<Item>(true))
                collectIngredients = item->currentType != Items::ItemsTypes::NONE ||
                                     Platform::Templates::NameOf(path) != "Item";
            // The probe is gone before GenerateLevel builds the fields, so it is not left lying in
            // the scene.
            Platform::Object::DestroyImmediate(probe);
        }
    }
    GenerateLevel();
    levelLoaded = true;
    OnLevelLoaded.Invoke();
}

// --- Queries --------------------------------------------------------------------------------

FieldBoard* LevelManager::field() const {
    // Sub-levels count from 1 and the boards from 0: sub-level 1 is fieldBoards[0]. Sub-level 0,
    // or one past the last board, gives nullptr, so callers have to check the result.
    const int i = currentSubLevel - 1;
    if (i < 0 || i >= static_cast<int>(fieldBoards.size())) return nullptr;
    return fieldBoards[static_cast<std::size_t>(i)].Get();
}

void LevelManager::CurrentSubLevel(int value) {
    currentSubLevel = value;
    // The level data keeps its own index, counted from 0, and must move together with
    // currentSubLevel. Changing the field directly would leave the two apart.
    if (levelData) levelData->currentSublevelIndex = value - 1;
}

void LevelManager::DragBlocked(bool value) {
    dragBlocked = value;
    // The timer clears the block only if no move was counted meanwhile. Set at moveID 4 and
    // expiring at moveID 5, it leaves the block alone, and EndTurn lifts it when the cascade
    // settles.
    const int move = moveID;
    // Setting it again restarts the expiry: a block ends 3 s after it was last set.
    CancelInvoke(kClearDragBlock);
    Invoke(
        [this, move] {
            if (dragBlocked && moveID == move) dragBlocked = false;
        },
        kDragBlockExpiry, kClearDragBlock);
}

bool LevelManager::StopFall() const {
    // One entry that still converts to true is enough to hold the fall; an empty list holds
    // nothing.
    return std::any_of(_stopFall.begin(), _stopFall.end(),
                       [](const auto& ref) { return static_cast<bool>(ref); });
}

System::Combiner::CombineManager& LevelManager::CombineManager() {
    // Made on first use and kept, so the hooks are set once. They hold a Ref instead of a bare
    // pointer and check it on each call, which gives a harmless answer such as false or nullptr
    // once the controller is gone.
    if (!combineManager) {
        combineManager = std::make_unique<System::Combiner::CombineManager>();
        auto& hooks = combineManager->hooks;
        Platform::Ref<LevelManager> self(this);
        hooks.onlyFalling = [self] { return self && self->onlyFalling; };
        hooks.lastDraggedItem = [self] { return self ? self->lastDraggedItem.Get() : nullptr; };
        hooks.lastSwitchedItem = [self] { return self ? self->lastSwitchedItem.Get() : nullptr; };
        hooks.activeField = [self] { return self ? self->field() : nullptr; };
        hooks.preWinAnimations = [self] {
            return self && self->GameStatus == GameState::PreWinAnimations;
        };
        hooks.bombFailed = [self] {
            if (self) self->gameStatus(GameState::BombFailed);
        };
        hooks.stripedShow = [self](GameObject* obj, bool horizontal) {
            if (self) self->StripedShow(obj, horizontal);
        };
        hooks.destroyLog = [self] { return self && self->DebugSettings.DestroyLog; };
    }
    return *combineManager;
}

Square* LevelManager::GetSquare(int col, int row, bool safe) const {
    FieldBoard* f = field();
    return f ? f->GetSquare(col, row, safe) : nullptr;
}

std::vector<Square*> LevelManager::GetRowSquare(int row) const {
    // Missing cells and those that are none are left out, so a position in the list is not a
    // column number: if column 0 is none, the first entry is column 1.
    std::vector<Square*> out;
    const int cols = levelData ? levelData->maxCols() : 0;
    for (int col = 0; col < cols; ++col)
        if (Square* s = GetSquare(col, row); s && !s->IsNone()) out.push_back(s);
    return out;
}

std::vector<Square*> LevelManager::GetColumnSquare(int col) const {
    std::vector<Square*> out;
    const int rows = levelData ? levelData->maxRows() : 0;
    for (int row = 0; row < rows; ++row)
        if (Square* s = GetSquare(col, row); s && !s->IsNone()) out.push_back(s);
    return out;
}

std::vector<Item*> LevelManager::GetRow(int row) const {
    std::vector<Item*> out;
    // Squares without an item are skipped too, so the result may be shorter than that of
    // GetRowSquare.
    for (Square* s : GetRowSquare(row))
        if (Item* item = s->Item()) out.push_back(item);
    return out;
}

std::vector<Item*> LevelManager::GetColumn(int col) const {
    std::vector<Item*> out;
    for (Square* s : GetColumnSquare(col))
        if (Item* item = s->Item()) out.push_back(item);
    return out;
}

std::vector<Square*> LevelManager::GetSquaresAroundSquare(const Square* square) const {
    std::vector<Square*> out;
    if (!square) return out;
    // Gives nine entries, row by row, with the lookup of the square itself in fifth place. Entries
    // can be null, so users such as GetItemsAround8 test each one.
    for (int row = square->row - 1; row <= square->row + 1; ++row)
        for (int col = square->col - 1; col <= square->col + 1; ++col)
            out.push_back(GetSquare(col, row, true));
    return out;
}

std::vector<Item*> LevelManager::GetItemsAround8(const Square* square) const {
    std::vector<Item*> out;
    if (!square) return out;
    const int mask = Platform::LayerMask::GetMask({"Item"});
    const auto from = Flat(square->transform()->position());
    for (Square* cell : GetSquaresAroundSquare(square)) {
        if (!cell || cell == square) continue;
        const auto to = Flat(cell->transform()->position());
        Item* nearest = nullptr;
        float best = 0.0f;
        // Neighbours are found by their colliders along the line to each cell, not by asking the
        // cell, so an item between two cells can count. Of several hits, the one whose hit point
        // lies closest to the cell's centre wins: 0.2 away beats 0.9.
        for (const auto& hit : Platform::Physics2D::LinecastAll(from, to, mask)) {
            auto* item = hit.collider ? hit.collider->GetComponentInParent<Item>() : nullptr;
            if (!item) continue;
            const float d = (hit.point - to).magnitude();
            if (!nearest || d < best) {
                nearest = item;
                best = d;
            }
        }
        // One item can be the nearest for two cells; it is listed once.
        if (nearest && std::find(out.begin(), out.end(), nearest) == out.end())
            out.push_back(nearest);
    }
    return out;
}

std::vector<Item*> LevelManager::GetItemsAround9(const Square* square) const {
    auto out = GetItemsAround8(square);
    // The line casts start at the square's centre and may have picked its own item already, hence
    // the search before adding it.
    if (Item* own = square ? square->Item() : nullptr;
        own && std::find(out.begin(), out.end(), own) == out.end())
        out.push_back(own);
    return out;
}

// --- Level run ------------------------------------------------------------------------------

void LevelManager::LoadLevel() {
    currentLevell = Platform::PlayerPrefs::GetInt("OpenLevel", 0);
    SetLevel();
    // An OpenLevel value that is missing or 0 means level 1.
    currentLevel = currentLevell == 0 ? 1 : currentLevell;
    LoadLevel(currentLevel);
}

void LevelManager::LoadLevel(int n) {
    levelLoaded = false;
    // A levelSource, when set, replaces the normal loading entirely. Otherwise the previous
    // levelData is handed to the loader along with the number.
    levelData = levelSource ? levelSource(n) : System::LoadingManager::LoadForPlay(n, levelData);
    // Passed on even when loading failed, so the fields' context does not go on pointing at the
    // previous level.
    context->levelData = levelData;
    if (!levelData) {
        Platform::Log::Error("Level " + std::to_string(n) + " cannot be loaded");
        return;
    }
    if (GameStatus == GameState::Map) return;
    // Boards are appended in the order of the level's fields, and field() relies on that order.
    // The caller must have emptied fieldBoards first, as PrepareGame does.
    for (const auto& data : levelData->fields)
        fieldBoards.emplace_back(MakeField(data));
}

FieldBoard* LevelManager::MakeField(const FieldData& data) {
    GameObject* go = Platform::Templates::Instantiate(FieldBoardTemplate);
    FieldBoard* f = go ? go->GetComponent<FieldBoard>() : nullptr;
    if (!f) {
        // Without a field template the field is still made, so the level stays playable.
        if (go) Platform::Object::Destroy(go);
        go = GameObject::Create("FieldBoard");
        f = go->AddComponent<FieldBoard>();
    }
    f->fieldData = data;
    // One slot for each cell, all null for now: 9 columns by 9 rows give 81 slots. GenerateLevel
    // later calls CreateField on the board.
    f->squaresArray.assign(static_cast<std::size_t>(data.maxCols * data.maxRows), nullptr);
    f->squareWidth = squareWidth;
    f->context = context;
    // Set before Install, which fills only what is still open; a board without a removal of its
    // own leaves this to the item code.
    if (auto removal = board->DeleteMatches()) f->deleteMatches = std::move(removal);
    // The item code fills what the board left open: the item factory and the initial match
    // removal, which reports the field ready (SetWaitForPopup).
    Items::ItemGenerator::Install(*f);
    return f;
}

void LevelManager::PrepareGame() {
    // Reached through gameStatus, the state is already PrepareGame, so an armed boost is dropped
    // here without SpendBoost, which ActivatedBoost calls only while Playing.
    ActivatedBoost(nullptr);
    Score = 0;
    moveID = 0;
    stars = 0;
    // A run started again without a scene load (a missing level, the editor) must not leave
    // the previous run's fields playing beside the new ones.
    for (const auto& f : fieldBoards)
        if (f) Platform::Object::Destroy(f->gameObject());
    // Emptied before LoadLevel appends the new boards. With old entries left at the front, field()
    // would pick one of them for sub-level 1.
    fieldBoards.clear();
    auto at = transform()->position();
    transform()->SetPosition({at.x, at.y - 1000.0f, at.z});
    SetLevel();
    // Has to come before LoadLevel, because EnableMap destroys whatever boards are in fieldBoards,
    // whether it turns the map on or off.
    EnableMap(false);
    services->SaveAccount();
    LoadLevel();
    // Comes after LoadLevel, since it also writes the sub-level index into the newly loaded data.
    CurrentSubLevel(1);
    services->InitScoreBar(*this);
    // Only the boost that fits the level's limit is offered: extra moves are hidden on a time
    // level, and extra time on the others.
    const bool timeLevel = levelData && levelData->limitType == LIMIT::TIME;
    for (const auto& boost : InGameBoosts) {
        if (!boost) continue;
        if (boost->type == BoostType::ExtraMoves) boost->gameObject()->SetActive(!timeLevel);
        if (boost->type == BoostType::ExtraTime) boost->gameObject()->SetActive(timeLevel);
    }
    OnEnterGame.Invoke();
}

void LevelManager::GenerateLevel() {
    SetLevel();
    for (std::size_t i = 0; i < fieldBoards.size(); ++i) {
        FieldBoard* f = fieldBoards[i].Get();
        if (!f) continue;
        if (FieldsParent) f->gameObject()->SetParent(FieldsParent.Get());
        // Fields stand in a row 15 units apart: the first at x -0.9, the second at 14.1, the third
        // at 29.1. The index is that of the sub-level, so a skipped null board still keeps its
        // place.
        f->transform()->SetPosition(
            {kFieldStartX + kFieldSpacing * static_cast<float>(i), 0.0f, kFieldZ});
        f->CreateField();
    }
    FieldBoard* last = fieldBoards.empty() ? nullptr : fieldBoards.back().Get();
    if (last) {
        const auto p = last->GetPosition();
        // The camera waits 10 units to the right of the last field, so the first flight passes
        // from there towards the active one.
        transform()->SetPosition({p.x + 10.0f, p.y, kFieldZ});
    }
    // Runs once the fields have been created, so services can work on built boards.
    SetPreBoosts();
}

void LevelManager::FlyToActiveField() {
    FieldBoard* f = field();
    if (!f) return;
    const auto p = f->GetPosition();
    Vector3 offset;
    float size;
    if (auto* handler = orientationGameCameraHandle.Get()) {
        offset = handler->GetCenterOffset();
        size = handler->GetCameraSize(*f);
    } else {
        // No handler in the scene: the field is fitted as on a bare screen.
        OrientationGameCameraHandle bare;
        size = bare.GetCameraSize(*f);
    }
    AnimateField({p.x + offset.x, p.y + offset.y, kFieldZ + offset.z}, size);
}

void LevelManager::ChangeSubLevel() {
    SetLevel();
    // The number goes up first, because FlyToActiveField asks field() for the board to fly to.
    // When the flight ends, GameStart sees a sub-level above 1 and goes straight to Playing.
    CurrentSubLevel(currentSubLevel + 1);
    FlyToActiveField();
}

void LevelManager::AnimateField(Vector3 destPos, float cameraParametersSize) {
    // A second request during a flight is dropped, its destination included; the flight under way
    // keeps its own goal.
    if (animStarted) return;
    animStarted = true;
    StartCoroutine(AnimateFieldRoutine(destPos, cameraParametersSize));
}

Platform::Routine LevelManager::AnimateFieldRoutine(Vector3 destPos, float size) {
    const Vector3 start = transform()->position();
    const float distance = (Flat(destPos) - Flat(start)).magnitude();
    // For a distance of 0 this is 0 too, but the loop below is then not entered, so elapsed is not
    // divided by it.
    const float duration = distance / kFlightSpeed;
    float elapsed = 0.0f;
    while (elapsed * kFlightSpeed < distance) {
        co_await Platform::WaitForFixedUpdate{};
        elapsed += Platform::Time::fixedDeltaTime();
        // x eases in and out from the start to the field; y stays.
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        // Slow at both ends and fastest in the middle: at a quarter of the time the camera has
        // made about 0.16 of the way, at half the time exactly half.
        const float eased = t * t * (3.0f - 2.0f * t);
        const auto at = transform()->position();
        transform()->SetPosition({start.x + (destPos.x - start.x) * eased, at.y, at.z});
        // The size closes part of the remaining gap on each step and so only comes near its goal;
        // the exact size is set after the loop. The cap of 1 keeps a long frame from overshooting.
        CameraSize(CameraSize() +
                   (size - CameraSize()) * std::min(1.0f, Platform::Time::deltaTime() * 5.0f));
    }
    CameraSize(size);
    // The loop moves x alone, so this is what brings y and z to the field.
    transform()->SetPosition(destPos);
    co_await Platform::WaitForSeconds(0.5f);
    // Cleared before GameStart, so that whatever the game start sets off can begin a new flight.
    animStarted = false;
    GameStart();
}

void LevelManager::GameStart() {
    if (currentSubLevel == 1) {
        // The first sub-level stops for the pre-play popup and does not set Playing here; the
        // later ones continue play without one.
        services->OpenPrePlay(*this);
    } else {
        OnSublevelChanged.Invoke();
        gameStatus(GameState::Playing);
    }
}

void LevelManager::CheckWinLose() {
    if (!levelData) return;
    auto* target = levelData->GetTargetObject();
    const bool total = target && target->IsTotalTargetReached();
    const bool enoughScore = Score >= levelData->star1;
    // With the limit used up, this call always decides: a win needs the whole target and at least
    // the star1 score, and anything else fails. With star1 at 500, a reached target and 480 points
    // is a failure here, while with moves left the same state plays on.
    if (levelData->limit <= 0) {
        // A time level can arrive below zero, because SpendSecond goes on counting while the drag
        // is blocked.
        levelData->limit = 0;
        gameStatus(total && enoughScore ? GameState::PreWinAnimations : GameState::PreFailed);
        return;
    }
    if (total) {
        // A level is only won with at least one star: below it play goes on.
        if (enoughScore) gameStatus(GameState::PreWinAnimations);
        return;
    }
    // Reached only when the whole target is still open: this field's part is done, so play moves
    // to the next field.
    if (target && target->IsTargetReachedSublevel()) gameStatus(GameState::ChangeSubLevel);
}

void LevelManager::EnableMap(bool enable) {
    SetLevel();
    CameraSize(5.3f);
    if (enable) {
        const auto at = transform()->position();
        transform()->SetPosition({0.0f, at.y, at.z});
    } else {
        CameraSize(4.0f);
        services->StoreDateOfExit();
    }
    if (mapCamera) mapCamera->SetEnabled(enable);
    if (LevelsMap) {
        // Switched off first, so that a map that was already active is activated again.
        LevelsMap->SetActive(false);
        if (enable) LevelsMap->SetActive(true);
    }
    if (Level) Level->SetActive(!enable);
    if (!enable) transform()->SetPosition({0.0f, 0.0f, kFieldZ});
    // The board objects go in both directions, but their entries stay in the list as dead
    // references, which is why code reading fieldBoards checks each one.
    for (const auto& f : fieldBoards)
        if (f) Platform::Object::Destroy(f->gameObject());
}

void LevelManager::SetLevel() {
    // Only refreshes the label with currentLevel; it neither loads nor changes a level.
    if (LevelNow) LevelNow->text = std::to_string(currentLevel);
}

void LevelManager::ActivatedBoost(BoostIconBase* boost) {
    BoostIconBase* armed = activatedBoost.Get();
    // Passing null while Playing means the armed boost has been used: it is spent and the others
    // are unlocked. In other states it is just let go, without SpendBoost.
    if (!boost && armed && GameStatus == GameState::Playing) {
        services->SpendBoost(armed->type);
        UnLockBoosts();
        SetLevel();
    }
    // Stored before LockBoosts, which reads the armed type from it to leave that boost unlocked.
    activatedBoost = boost;
    if (!boost) return;
    LockBoosts();
    if ((boost->type == BoostType::ExtraMoves || boost->type == BoostType::ExtraTime) &&
        levelData) {
        // These two boosts act at once: 3 moves become 8, or 12 seconds become 42. The amount
        // follows the level's limit type, not the boost's type.
        levelData->limit += levelData->limitType == LIMIT::MOVES ? 5 : 30;
        // The boost is already stored as armed, so this inner call finds it and, while Playing,
        // spends it and unlocks the rest.
        ActivatedBoost(nullptr);
    }
}

void LevelManager::SpendMove() {
    // A free move uses up the boost instead: neither the limit nor moveID changes.
    if (activatedBoost && activatedBoost->type == BoostType::FreeMove) {
        ActivatedBoost(nullptr);
        return;
    }
    if (levelData && levelData->limitType == LIMIT::MOVES) --levelData->limit;
    // Counted on time levels as well, since the expiry in DragBlocked tells moves apart by this
    // number.
    ++moveID;
}

void LevelManager::SpendSecond() {
    if (GameStatus == GameState::Map || !levelData) return;
    if (GameStatus != GameState::Playing || levelData->limitType != LIMIT::TIME) return;
    --levelData->limit;
    // While the drag is blocked the second still counts, but the verdict waits until a check runs
    // again, normally at the end of the turn. A limit of 1 can so reach -1, which CheckWinLose
    // sets back to 0.
    if (!dragBlocked) CheckWinLose();
}

void LevelManager::LockBoosts() {
    // With no boost armed the type is None, so boosts of the other types are all locked.
    const BoostType armed = activatedBoost ? activatedBoost->type : BoostType::None;
    for (const auto& boost : InGameBoosts)
        if (boost && boost->type != armed) boost->LockBoost();
}

void LevelManager::UnLockBoosts() {
    for (const auto& boost : InGameBoosts)
        if (boost) boost->UnLockBoost();
}

void LevelManager::SetPreBoosts() {
    services->SetPreBoosts(*this);
}

void LevelManager::CheckStars() {
    if (!levelData) return;
    // Stars only rise during a run; PrepareGame resets them. With thresholds of 100, 200 and 300,
    // a score of 250 gives 2 stars, and the max keeps a third star that was already earned.
    if (Score >= levelData->star3)
        stars = 3;
    else if (Score >= levelData->star2)
        stars = std::max(stars, 2);
    else if (Score >= levelData->star1)
        stars = std::max(stars, 1);
}

void LevelManager::ShowPopupScore(int value, Vector3 pos, int color) {
    if (!showPopupScores) return;
    GameObject* go = Platform::Templates::Instantiate(popupScore);
    if (!go) {
        // Without a template a bare text object still shows the value.
        go = GameObject::Create("PopupScore");
        go->AddComponent<Platform::TextMesh>();
    }
    go->transform()->SetPosition(pos);
    const auto index = static_cast<std::size_t>(color);
    if (auto* label = go->GetComponentInChildren<Platform::TextMesh>(true)) {
        label->text = std::to_string(value);
        // A colour that is negative or past the list leaves the label's own colours. The outline
        // list has its own check, as it may be shorter than the colour list.
        if (color >= 0 && index < scoresColors.size()) {
            label->color = scoresColors[index];
            if (index < scoresColorsOutline.size())
                label->outlineColor = scoresColorsOutline[index];
        }
    }
    if (GameObject* canvas = GameObject::Find("CanvasScore")) go->SetParent(canvas, true);
    // Shrinks the label to two thirds of its scale, measured after the canvas has become its
    // parent.
    go->transform()->SetLocalScale(go->transform()->localScale() * (1.0f / 1.5f));
    Platform::Object::Destroy(go, 0.3f);
}

void LevelManager::StripedShow(GameObject* obj, bool horrizontal) {
    if (!obj) return;
    GameObject* effect = Platform::Templates::Instantiate(stripesEffect);
    if (!effect) return;
    effect->transform()->SetPosition(obj->transform()->position());
    // The effect is used as it is for a horizontal stripe and turned a quarter for a vertical one.
    if (!horrizontal) effect->transform()->SetRotation(90.0f);
    Platform::Object::Destroy(effect, 1.0f);
}

float LevelManager::CameraSize() const {
    if (auto* camera = GetComponent<Platform::Camera>()) return camera->orthographicSize;
    // Without a camera component, the last size set is remembered and returned, so the flight's
    // easing still has a value to work from.
    return cameraSize_;
}

void LevelManager::CameraSize(float size) {
    cameraSize_ = size;
    if (auto* camera = GetComponent<Platform::Camera>()) camera->orthographicSize = size;
}

// --- Cascade loop and reshuffle ----------------------------------------------------------------

void LevelManager::FindMatches() {
    // At most one cascade runs. A call during it does not start another but asks the running loop
    // for one more pass, so callers need not know whether the board is busy.
    if (!findMatchesStarted)
        StartCoroutine(FallingDown());
    else
        checkMatchesAgain = true;
}

Platform::Routine LevelManager::FindMatchDelay() {
    co_await Platform::WaitForSeconds(0.2f);
    // Goes through THIS after the wait, as the controller may have been replaced or removed by
    // then.
    if (THIS) THIS->FindMatches();
}

Platform::Routine LevelManager::FallingDown() {
    // One cascade: destroys the marked items, waits until the board is still, looks for new
    // matches and repeats. The flag stays set across all the waits until EndTurn clears it, so a
    // call of FindMatches in between joins this run.
    findMatchesStarted = true;
    context->thrivingBlockDestroyed = false;
    combo = 0;
    services->AllowShowTip(false);
    if (FieldBoard* f = field())
        for (Item* item : f->GetItems(false, nullptr, true))
            board->HaltAnimator(*item);
    destLoopIterations = 0;
    std::vector<Item*> marked;
    while (true) {
        // Cleared at the start of the pass, so a request made during any of the waits below
        // survives until the check at its end.
        checkMatchesAgain = false;
        ++destLoopIterations;
        // Marks are collected anew on each pass, and the field is asked for again as well, since
        // either may have changed during the waits.
        marked.clear();
        if (FieldBoard* f = field())
            for (Item* item : f->GetItems(false, nullptr, true))
                if (board->DestroyNext(*item)) marked.push_back(item);
        if (!marked.empty()) {
            auto pipeline = board->WaitWhileDestroyPipeline(marked);
            co_await pipeline;
        }
        co_await WaitWhileDestroying();
        // The fall is waited for only after the blockers are gone; a fall that is still held back
        // could otherwise look finished.
        co_await Platform::WaitWhile([this] { return StopFall(); });
        co_await WaitWhileFall();
        co_await WaitWhileCollect();

        FieldBoard* f = field();
        std::vector<MatchGroup> groups;
        if (f) groups = board->GetCombines(*f);
        const bool matches = std::any_of(groups.begin(), groups.end(),
                                         [](const MatchGroup& g) { return !g.items.empty(); });
        // The turn ends only when nothing is left to do: no group with items, no new request, no
        // item being destroyed and no empty square. Without a field the last two count as met.
        if (!matches && !checkMatchesAgain &&
            (!f || (!f->DestroyingItemsExist() && f->GetEmptySquares().empty()))) {
            EndTurn();
            co_return;
        }
        // Passes 1 to 10 run freely; from the 11th on, the groups found are marked at the end of
        // the pass.
        if (destLoopIterations > kFreePasses) {
            // The board keeps matching: each group turns one random member into its bonus and
            // all of it is destroyed in the next pass.
            for (const auto& g : groups) {
                if (g.items.empty()) continue;
                const int pick = Platform::Random::Range(0, static_cast<int>(g.items.size()));
                g.items[static_cast<std::size_t>(pick)]->nextType = g.nextType;
            }
            for (const auto& g : groups)
                for (Item* item : g.items)
                    board->SetDestroyNext(*item, true);
        }
    }
}

void LevelManager::EndTurn() {
    // Kept apart, because combo may be set to 0 just below and would no longer tell how this turn
    // went.
    turnCombo = combo;
    // Takes a combo of 3 or more: 2 shows no word and does not raise OnCombo.
    if (combo > 2 && GameStatus == GameState::Playing) {
        if (!gratzWords.empty()) {
            const int pick = Platform::Random::Range(0, static_cast<int>(gratzWords.size()));
            if (auto* word = gratzWords[static_cast<std::size_t>(pick)].Get()) {
                // Off and on again, so that a word still showing from an earlier turn starts over.
                word->SetActive(false);
                word->SetActive(true);
            }
        }
        combo = 0;
        OnCombo.Invoke();
    }
    // Lifted before the return below, so cascades run by other states also leave the board ready
    // for the next FindMatches.
    DragBlocked(false);
    findMatchesStarted = false;
    checkMatchesAgain = false;
    // The end-of-level routine and the reshuffle run cascades too and take over from here.
    if (GameStatus != GameState::Playing) return;
    services->StartHintScanner();
    const auto flights = CollectFlights();
    const bool flying = std::any_of(flights.begin(), flights.end(),
                                    [](const auto& f) { return static_cast<bool>(f); });
    // While something is still flying, neither OnTurnEnd nor the win check runs here. The state is
    // read again because the calls since the last check may have changed it.
    if (GameStatus == GameState::Playing && !flying) {
        OnTurnEnd.Invoke();
        CheckWinLose();
    }
}

std::vector<Platform::Ref<GameObject>> LevelManager::CollectFlights() const {
    std::vector<Platform::Ref<GameObject>> flights;
    // Joins the flights known to the board with those of the target, so EndTurn can treat them as
    // one list.
    if (board) flights = board->CollectFlights();
    if (auto* target = levelData ? levelData->GetTargetObject() : nullptr)
        for (auto& flight : target->CollectFlights())
            flights.push_back(std::move(flight));
    return flights;
}

void LevelManager::NoMatches() {
    DragBlocked(true);
    StartCoroutine(NoMatchesCor());
    Platform::Log::Info("NoMatch");
}

Platform::Routine LevelManager::NoMatchesCor() {
    DragBlocked(true);
    // A second call while a reshuffle is pending goes no further; it has merely renewed the drag
    // block.
    if (GameStatus != GameState::Playing || reshufflePending_) co_return;
    reshufflePending_ = true;
    // Two waits of 2 seconds make 4 in all, longer than the 3 seconds a drag block lasts. The
    // renewal between them carries the block over the second wait.
    co_await Platform::WaitForSeconds(2.0f);
    // The block would expire before the reshuffle and let a move start under it.
    DragBlocked(true);
    PlaySound("noMatch");
    if (NoMoreMatches) {
        // The banner hides itself at the end of its animation; it restarts when shown again.
        NoMoreMatches->SetActive(false);
        NoMoreMatches->SetActive(true);
    }
    co_await Platform::WaitForSeconds(2.0f);
    reshufflePending_ = false;
    // A move under way settles first; the scanner looks again at its turn end.
    if (GameStatus != GameState::Playing || findMatchesStarted) co_return;
    // Must be set before ReGenLevel: RegenMatches reads this state to decide on its first wait and
    // on the return to Playing.
    gameStatus(GameState::RegenLevel);
    ReGenLevel();
    Platform::Log::Info("NoMatch");
}

void LevelManager::ReGenLevel() {
    SetLevel();
    Platform::Log::Info("NoMatch");
    DragBlocked(true);
    StartCoroutine(RegenMatches(false));
    // In the RegenLevel state the routine starts with a half-second wait, so this event is raised
    // before the new items exist.
    OnLevelLoaded.Invoke();
}

Platform::Routine LevelManager::RegenMatches(bool onlyFallingRun) {
    Platform::Log::Info("NoMatch");
    if (GameStatus == GameState::RegenLevel) co_await Platform::WaitForSeconds(0.5f);
    // Held as a Ref, because the field may be destroyed during the waits below; the loop then ends
    // by itself.
    Platform::Ref<FieldBoard> f = field();
    if (!f) co_return;
    if (onlyFallingRun)
        onlyFalling = true;
    else
        f->RegenItems(false);

    std::vector<Platform::Ref<Item>> hidden;
    for (Item* item : f->GetItems(false, nullptr, true)) {
        // The items stay hidden while their colours are being changed, so the player does not see
        // the tries. They are kept as Refs, since some may be gone when they are to be shown.
        board->SetHidden(*item, true);
        hidden.emplace_back(item);
    }
    co_await Platform::WaitForFixedUpdate{};

    while (f) {
        auto groups = board->GetCombinedItems(*f);
        if (groups.empty()) break;
        // Each item in a group gets a new colour, which may form new groups, so the search repeats
        // until a pass finds none.
        for (const auto& group : groups)
            for (Item* item : group)
                item->GenColor();
        co_await WaitWhileFall();
    }

    SetPreBoosts();
    onlyFalling = false;
    if (GameStatus == GameState::RegenLevel) {
        gameStatus(GameState::Playing);
        // Enter cells are not refilled while the reshuffle runs: one emptied meanwhile (its
        // item fell on) would stay empty and hold every later cascade open.
        if (f)
            for (Square* square : f->GetEmptySquares())
                if (square->isEnterPoint) square->SetItem(nullptr);
    }
    co_await Platform::WaitForEndOfFrame{};

    for (const auto& ref : hidden) {
        Item* item = ref.Get();
        if (!item) continue;
        auto* t = item->transform();
        const Vector3 scale = t->localScale();
        // Set to zero before the item is unhidden, so it does not flash up at full size; it then
        // grows back to its own scale in 0.3 seconds.
        t->SetLocalScale({0.0f, 0.0f, 0.0f});
        Platform::Tweens::Scale(t, scale, 0.3f);
        board->SetHidden(*item, false);
    }
}

void LevelManager::DestroyItems(bool withoutEffects) {
    FieldBoard* f = field();
    if (!f) return;
    // Collected before anything is destroyed, because destroying one item may take others with it.
    // Only items of type NONE are taken, so bonus items and other special ones stay.
    std::vector<Platform::Ref<Item>> items;
    for (Item* item : f->GetItems(false, nullptr, true))
        if (item->currentType == Items::ItemsTypes::NONE) items.emplace_back(item);
    for (const auto& ref : items) {
        if (!ref || ref->destroying) continue;
        if (withoutEffects)
            board->Disappear(*ref);
        else
            ref->DestroyItem(false, true);
    }
}

Platform::Routine LevelManager::IdleItemsDirection() {
    {
        // The animation is only for fields whose squares point in more than one direction; with a
        // single one the routine ends here. The block's scope keeps the bare field pointer from
        // living on across the waits below.
        FieldBoard* f = field();
        if (!f) co_return;
        std::vector<IntVector2> directions;
        for (const auto& s : f->squaresArray)
            if (s &&
                std::find(directions.begin(), directions.end(), s->direction) == directions.end())
                directions.push_back(s->direction);
        if (directions.size() <= 1) co_return;
    }
    struct Group {
        const Square::Sequence* sequence;
        int highest;
        std::vector<Platform::Ref<Item>> items;
    };
    while (true) {
        co_await Platform::WaitForSeconds(3.0f);
        // Outside play, or during a cascade, nothing is shown, and the full wait of 3 seconds
        // starts over after one more second.
        if (GameStatus != GameState::Playing || findMatchesStarted) {
            co_await Platform::WaitForSeconds(1.0f);
            continue;
        }
        std::vector<Group> groups;
        if (FieldBoard* f = field()) {
            for (Item* item : f->GetItems(false, nullptr, true)) {
                Square* s = item->square.Get();
                if (!s || !s->sequence) continue;
                // Items are grouped by the sequence their square belongs to, and two squares share
                // a group only if they point to the same sequence object.
                auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) {
                    return g.sequence == s->sequence.get();
                });
                if (it == groups.end()) {
                    groups.push_back({s->sequence.get(), s->orderInSequence, {}});
                    it = groups.end() - 1;
                }
                it->highest = std::max(it->highest, s->orderInSequence);
                it->items.emplace_back(item);
            }
        }
        // The group reaching the highest order plays first: one with 8 goes before one with 5.
        // Equal groups keep the order in which they were found.
        std::stable_sort(groups.begin(), groups.end(),
                         [](const Group& a, const Group& b) { return a.highest > b.highest; });
        for (const auto& group : groups) {
            // Shared with the callbacks, as the first report already releases the group and later
            // ones may arrive when this pass has moved on.
            auto finished = std::make_shared<bool>(false);
            bool started = false;
            for (const auto& ref : group.items) {
                if (!ref || ref->destroying) continue;
                started = true;
                board->PlayDirectionAnimation(*ref, [finished] { *finished = true; });
            }
            // Items destroyed while their animation plays never report: they stop holding.
            if (!started) continue;
            // Named, not a temporary of the co_await: GCC 12 destroys such closures twice.
            Platform::WaitUntil reported([finished, &group] {
                return *finished ||
                       std::none_of(group.items.begin(), group.items.end(),
                                    [](const auto& ref) { return ref && !ref->destroying; });
            });
            co_await reported;
        }
        co_await Platform::WaitForSeconds(1.0f);
    }
}

// --- Touch handling ---------------------------------------------------------------------------

void LevelManager::Update() {
    LevelTouch::Update(*this);
    DebugHotKeys::Update(*this);
}

// --- What the items read and report ----------------------------------------------------------

void LevelManager::AddFallBlocker(GameObject& holder) {
    // A holder gets at most one blocker, so calling this twice for the same object adds nothing.
    if (!holder.GetComponent<GameBlocker>()) holder.AddComponent<GameBlocker>();
}

bool LevelManager::FreeMoveArmed() const {
    return activatedBoost && activatedBoost->type == BoostType::FreeMove;
}

void LevelManager::SetLastSwitched(Item* dragged, Item* switched) {
    lastDraggedItem = dragged;
    lastSwitchedItem = switched;
    // Told last, so that services already see both items of the swap.
    services->SwapAccepted(*this);
}

Platform::Routine LevelManager::DestroyItemsAndWait(std::vector<Platform::Ref<Item>> items) {
    std::vector<Item*> alive;
    // The list is taken by value and holds Refs, so it stays valid in the routine. Items already
    // gone are dropped, and with none left it ends at once.
    for (const auto& ref : items)
        if (ref) alive.push_back(ref.Get());
    if (alive.empty()) co_return;
    auto pipeline = board->WaitWhileDestroyPipeline(alive);
    co_await pipeline;
}

void LevelManager::AddScore(int score) {
    Score += score;
    // Adding points updates the stars but does not decide the level; that is left to CheckWinLose.
    CheckStars();
}

void LevelManager::PlaySound(const std::string& clip) {
    if (auto* sound = Platform::SoundBase::Instance) sound->PlayOneShot(clip);
}

Items::ItemMatchFinder* LevelManager::MatchFinder() {
    // The same object as the combine manager, made here if this is its first use.
    return &CombineManager();
}

float LevelManager::FallingCurve(float seconds) const {
    // Reads the curve as straight lines between points, which must be sorted by x. Before the
    // first point and after the last, the end values hold. Between (0, 0) and (1, 10), 0.25
    // seconds gives 2.5.
    if (fallingCurve.empty()) return 0.0f;
    if (seconds <= fallingCurve.front().x) return fallingCurve.front().y;
    for (std::size_t i = 1; i < fallingCurve.size(); ++i) {
        const auto a = fallingCurve[i - 1];
        const auto b = fallingCurve[i];
        if (seconds <= b.x) {
            const float span = b.x - a.x;
            return span > 0.0f ? a.y + (b.y - a.y) * (seconds - a.x) / span : b.y;
        }
    }
    return fallingCurve.back().y;
}

// --- Controller life ------------------------------------------------------------------------

void LevelManager::Awake() {
    // The services must be in place before Awake. If they give no frontier level, currentLevel
    // keeps its value.
    if (auto frontier = services->FrontierLevel()) currentLevel = *frontier;
    THIS = this;
    Items::ItemLevel::THIS = this;
    testByPlay = false;
    // The fields read the controller through their context; it may outlive the controller.
    Platform::Ref<LevelManager> self(this);
    // If the controller is gone, the fields read pass 1, move 0 and false for the states, as if a
    // quiet first pass were running.
    context->cascadePass = [self] { return self ? self->destLoopIterations : 1; };
    context->moveID = [self] { return self ? self->moveID : 0; };
    context->regenLevel = [self] { return self && self->GameStatus == GameState::RegenLevel; };
    context->stopFall = [self] { return self && self->StopFall(); };
    context->activeFieldRows = [self] {
        FieldBoard* f = self ? self->field() : nullptr;
        return f ? f->fieldData.maxRows : 0;
    };
    context->onTurnEnd = &OnTurnEnd;
    // A board without a factory leaves genItem unset here, so that the item code can supply it.
    if (auto factory = board->MakeItemFactory()) context->genItem = std::move(factory);
}

void LevelManager::Start() {
    DebugSettings = System::DebugSettings::Load();
    Platform::Tweens::SetCapacity(800);
    FacebookEnable = false;
    services->AttachPurchases(*this);
    enableInApps = true;
    // Comes last, because entering the map may go straight on to preparing a level within this
    // same call, which needs the settings above.
    gameStatus(GameState::Map);
}

void LevelManager::OnDestroy() {
    // Compared first, so that an old controller going away does not wipe out a newer one that has
    // already registered itself.
    if (THIS == this) THIS = nullptr;
    if (Items::ItemLevel::THIS == this) Items::ItemLevel::THIS = nullptr;
}

}  // namespace Toffola::Scripts::Level
