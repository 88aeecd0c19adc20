#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/FieldBoard.h"
#include "board/Item.h"
#include "board/ItemLevel.h"
#include "board/LevelContext.h"
#include "board/LevelData.h"
#include "level_play/BoostIconBase.h"
#include "level_play/CascadeBoard.h"
#include "level_play/DebugSettings.h"
#include "level_play/GameState.h"
#include "level_play/LevelServices.h"
#include "matching/CombineManager.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/routines/Routine.h"
#include "platform/routines/RoutineHandle.h"
#include "platform/ui/Text.h"

namespace Toffola::Scripts::Level {

class GameBlocker;
class OrientationGameCameraHandle;

// The controller of one level run in the "game" scene, on the main camera's object: the game
// states, loading the level into its fields, the camera flights between fields, the move and
// time limit, the win/lose decision after every settled turn and the cascade loop that settles
// the board after a move. Published in THIS (and to the items as their ItemLevel) while it
// exists.
class LevelManager : public Platform::Behaviour, public Items::ItemLevel {
  public:
    using GameStateEvents = Platform::Event<>;

    Platform::Ref<Platform::Text> LevelNow;
    Platform::Ref<Platform::GameObject> EarnCoin;
    static LevelManager* THIS;
    Platform::Ref<Platform::GameObject> lifeShop;
    bool enableInApps = false;
    float squareWidth = 1.2f;
    Platform::Ref<Items::Item> lastDraggedItem;
    Platform::Ref<Items::Item> lastSwitchedItem;
    std::string popupScore = "Prefabs/PopupScore";
    int currentLevel = 1;
    int currentLevell = 1;
    int currentSubLevel = 1;
    int FailedCost = 12;
    int ExtraFailedMoves = 5;
    int ExtraFailedSecs = 30;
    std::vector<std::string> gemsProducts;
    std::vector<std::string> InAppIDs;
    // The pre-play boosts chosen on the pre-play popup: items to convert at level start.
    int BoostColorfullBomb = 0;
    int BoostPackage = 0;
    int BoostStriped = 0;
    int BoostMarmalade = 0;
    std::string androidSharingPath;
    std::string iosSharingPath;
    Platform::Ref<BoostIconBase> emptyBoostIcon;
    System::DebugSettings DebugSettings;
    Platform::Ref<BoostIconBase> activatedBoost;
    static int Score;
    int stars = 0;
    std::string stripesEffect = "Prefabs/Effects/StripesEffect";
    bool showPopupScores = false;
    std::vector<Platform::Color> scoresColors;
    std::vector<Platform::Color> scoresColorsOutline;
    std::vector<Platform::Ref<Platform::GameObject>> gratzWords;
    Platform::Ref<Platform::GameObject> Level;
    Platform::Ref<Platform::GameObject> LevelsMap;
    Platform::Ref<Platform::GameObject> FieldsParent;
    Platform::Ref<Platform::GameObject> NoMoreMatches;
    Platform::Ref<Platform::GameObject> CompleteWord;
    Platform::Ref<Platform::GameObject> FailedWord;
    std::vector<Platform::Ref<BoostIconBase>> InGameBoosts;
    Platform::Ref<OrientationGameCameraHandle> orientationGameCameraHandle;
    bool dragBlocked = false;
    int moveID = 0;
    bool onlyFalling = false;
    bool levelLoaded = false;
    bool FacebookEnable = false;
    std::unique_ptr<System::Combiner::CombineManager> combineManager;
    bool findMatchesStarted = false;
    bool checkMatchesAgain = false;
    bool testByPlay = false;

    static inline GameStateEvents OnMapState;
    static inline GameStateEvents OnEnterGame;
    static inline GameStateEvents OnLevelLoaded;
    static inline GameStateEvents OnWaitForTutorial;
    static inline GameStateEvents OnMenuPlay;
    static inline GameStateEvents OnSublevelChanged;
    static inline GameStateEvents OnMenuComplete;
    static inline GameStateEvents OnStartPlay;
    static inline GameStateEvents OnWin;
    static inline GameStateEvents OnLose;
    static inline GameStateEvents OnTurnEnd;
    static inline GameStateEvents OnCombo;

    GameState GameStatus = GameState::Map;
    std::vector<Platform::Ref<FieldBoard>> fieldBoards;
    std::string FieldBoardTemplate = "FieldBoard";
    std::shared_ptr<LevelData> levelData;
    bool tutorialTime = false;
    bool animStarted = false;
    std::string winTrail = "Prefabs/Effects/WinTrail";
    Platform::Ref<Platform::GameObject> movesTransform;
    int destLoopIterations = 0;
    std::vector<Platform::Ref<GameBlocker>> _stopFall;
    int combo = 0;
    // The items' falling speed curve as (time, value) keys; flat at 0 unless set.
    std::vector<Platform::Vector2> fallingCurve{{0.0f, 0.0f}, {1.0f, 0.0f}};
    float waitAfterFall = 0.02f;
    bool collectIngredients = false;
    Platform::Ref<Items::Item> lastTouchedItem;
    // The map camera component, switched with the map view (scene content).
    Platform::Ref<Platform::Behaviour> mapCamera;
    // The combo count of the last settled cascade (combo itself is reset by the praise).
    int turnCombo = 0;
    // Where LoadLevel(n) takes its level from; none: the shipped records (LoadForPlay).
    std::function<std::shared_ptr<LevelData>(int)> levelSource;

    // The parts around the run and the item and matching behaviours; set by the scene before
    // the controller awakes (defaults: headless).
    std::shared_ptr<LevelServices> services = std::make_shared<LevelServices>();
    std::shared_ptr<CascadeBoard> board = std::make_shared<CascadeBoard>();
    // What the fields read of the controller; shared by every field of the run.
    std::shared_ptr<LevelContext> context = std::make_shared<LevelContext>();

    LevelManager();

    // --- States ---------------------------------------------------------------------------------
    GameState gameStatus() const { return GameStatus; }
    // Stores the state, tells the ad scheduler and runs the state's entry action, every time
    // (also when the state does not change).
    void gameStatus(GameState state);
    static GameState GetGameStatus();

    // --- Queries --------------------------------------------------------------------------------
    // The active field (none before the fields exist).
    FieldBoard* field() const;
    int CurrentSubLevel() const { return currentSubLevel; }
    void CurrentSubLevel(int value);
    int GetLastSubLevel() const { return static_cast<int>(fieldBoards.size()); }
    // The controller's match finder, made on first use.
    System::Combiner::CombineManager& CombineManager();
    bool enableMarmalade() const { return levelData && levelData->enableMarmalade; }
    bool DragBlocked() const override { return dragBlocked; }
    // Stores the block; one that nobody lifts ends 3 s after it was last set, unless a move was
    // made meanwhile.
    void DragBlocked(bool value);
    bool StopFall() const override;
    BoostIconBase* ActivatedBoost() const { return activatedBoost.Get(); }
    // Arms `boost` (none disarms, which spends an armed one). ExtraMoves and ExtraTime take
    // effect at once (+5 moves or +30 s) and are spent.
    void ActivatedBoost(BoostIconBase* boost);
    bool thrivingBlockDestroyed() const { return context->thrivingBlockDestroyed; }
    void thrivingBlockDestroyed(bool value) { context->thrivingBlockDestroyed = value; }

    Blocks::Square* GetSquare(int col, int row, bool safe = false) const;
    // The squares of one row or column of the level's size, holes left out.
    std::vector<Blocks::Square*> GetRowSquare(int row) const;
    std::vector<Blocks::Square*> GetColumnSquare(int col) const;
    // The items on one row or column.
    std::vector<Items::Item*> GetRow(int row) const;
    std::vector<Items::Item*> GetColumn(int col) const;
    // The 3 x 3 block around `square`, row by row, clamped into the field.
    std::vector<Blocks::Square*> GetSquaresAroundSquare(const Blocks::Square* square) const;
    // The items a line cast (layer "Item") from `square` toward each cell of its 3 x 3 block
    // meets, the hit nearest that cell first; each item once. The 9 form adds the own item.
    std::vector<Items::Item*> GetItemsAround8(const Blocks::Square* square) const;
    std::vector<Items::Item*> GetItemsAround9(const Blocks::Square* square) const;

    // --- Level run ------------------------------------------------------------------------------
    // Reads "OpenLevel" and loads that level (1 when the key is absent).
    void LoadLevel();
    // Loads level `n` for play and, outside the map, makes one field object per field record.
    void LoadLevel(int n);
    void PrepareGame();
    void GenerateLevel();
    void ChangeSubLevel();
    // The camera flight to a field, then GameStart; ignored while a flight runs.
    void AnimateField(Platform::Vector3 destPos, float cameraParametersSize);
    void GameStart();
    void CheckWinLose();
    void EnableMap(bool enable);
    void MenuPlayEvent() { OnMenuPlay.Invoke(); }
    void SetLevel();
    // A valid swap spends a move (the swap routine calls it): one limit in a moves level and one
    // moveID, unless the armed FreeMove boost takes it (the boost is then spent).
    void SpendMove();
    // One second of a time level (the limit counter calls it).
    void SpendSecond();
    void LockBoosts();
    void UnLockBoosts();
    void SetPreBoosts();
    void CheckStars();
    void ShowPopupScore(int value, Platform::Vector3 pos, int color) override;
    void StripedShow(Platform::GameObject* obj, bool horrizontal);
    float CameraSize() const;
    void CameraSize(float size);

    // --- Cascade loop and reshuffle -------------------------------------------------------------
    // Starts the cascade loop, or asks the running one for another pass.
    void FindMatches() override;
    Platform::Routine FindMatchDelay();
    void NoMatches();
    void ReGenLevel();
    Platform::Routine RegenMatches(bool onlyFalling);
    void DestroyItems(bool withoutEffects);
    // The collect flights (AnimateItems) of the target and the board still in the air.
    std::vector<Platform::Ref<Platform::GameObject>> CollectFlights() const;
    Platform::Routine IdleItemsDirection();

    // --- What the items read and report (ItemLevel) ----------------------------------------
    bool IsPlaying() const override { return GameStatus == GameState::Playing; }
    bool IsTutorial() const override { return GameStatus == GameState::Tutorial; }
    bool IsRegenLevel() const override { return GameStatus == GameState::RegenLevel; }
    bool IsPrepareGame() const override { return GameStatus == GameState::PrepareGame; }
    // The holder gets a GameBlocker: falling waits until it is deactivated (which removes it).
    void AddFallBlocker(Platform::GameObject& holder) override;
    bool FindMatchesStarted() const override { return findMatchesStarted; }
    void SetDragBlocked(bool blocked) override { DragBlocked(blocked); }
    bool FreeMoveArmed() const override;
    void DisarmFreeMove() override { ActivatedBoost(nullptr); }
    void IncrementMoveID() override { ++moveID; }
    void SetLastSwitched(Items::Item* dragged, Items::Item* switched) override;
    void AddCombo(int groups) override { combo += groups; }
    Platform::Routine DestroyItemsAndWait(std::vector<Platform::Ref<Items::Item>> items) override;
    void AddScore(int score) override;
    void PlaySound(const std::string& clip) override;
    Items::ItemMatchFinder* MatchFinder() override;
    Platform::Behaviour* RoutineHost() override { return this; }
    // fallingCurve at `seconds`, linear between its keys and flat beyond them.
    float FallingCurve(float seconds) const override;
    float WaitAfterFall() const override { return waitAfterFall; }
    bool CollectIngredients() const override { return collectIngredients; }
    int CurrentLevel() const override { return currentLevel; }
    void SetWaitForPopup() override { gameStatus(GameState::WaitForPopup); }

    void Awake() override;
    void Start() override;
    // The level screen's touch handling and debug keys.
    void Update() override;
    void OnDestroy() override;

  private:
    void EnterState(GameState state);
    void EnterMap();
    void EnterPrepareGame();
    FieldBoard* MakeField(const FieldData& data);
    void FlyToActiveField();
    Platform::Routine AnimateFieldRoutine(Platform::Vector3 destPos, float size);
    Platform::Routine FallingDown();
    Platform::Routine NoMatchesCor();
    void EndTurn();

    float cameraSize_ = 5.0f;
    Platform::RoutineHandle idleDirection_;
    // A reshuffle is on its way: the scanner's next look must not order a second one.
    bool reshufflePending_ = false;
};

}  // namespace Toffola::Scripts::Level
