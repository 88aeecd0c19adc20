#include "editor/PlayTest.h"

#include <vector>

#include "app/SimGame.h"
#include "board/LevelData.h"
#include "board/LevelRecord.h"
#include "editor/EditorSession.h"
#include "level_play/PauseMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "progress/AnimationEventManager.h"
#include "scenes/GameSceneBuilder.h"

namespace Toffola::Editor {

namespace {

constexpr const char* kGameScene = Scenes::GameSceneBuilder::kScene;

// The game scene on `record`, with the way back. The game scene registers its own builder for a
// retry; this one is put back in its place so a retried play-test keeps the way back too.
void BuildGame(const EditorSession& session,
               const std::shared_ptr<Scripts::Level::LevelData>& record) {
    Scenes::GameSceneBuilder::Settings settings;
    settings.art = session.art;
    settings.levelSource = [record](int n) { return App::SimGame::PlayCopy(record, n); };
    Scenes::GameSceneBuilder::Build(settings);
    Platform::SceneManager::Register(kGameScene,
                                     [&session, record] { BuildGame(session, record); });
    Platform::GameObject::Create("PlayTest")->AddComponent<PlayTest>();
}

// The button lies on the pause panel (MenuPause/Panel/Quit).
bool InPausePanel(const Platform::Transform& button) {
    const Platform::Transform* panel = button.parent();
    const Platform::Transform* popup = panel ? panel->parent() : nullptr;
    return popup && popup->gameObject()->name == Scripts::Level::PauseMenu::kPanel;
}

}  // namespace

void PlayTest::Open(EditorSession& session) {
    std::vector<Scripts::Level::LevelProblem> problems;
    const auto& level = session.document.level();
    auto record =
        Scripts::Level::LevelRecord::FromText(session.document.text(), level.levelNum, problems);
    if (!record) {
        session.message =
            "The level cannot be played: " +
            (problems.empty() ? std::string("it does not load") : problems.front().Describe());
        return;
    }
    record->LoadTargetObject();
    record->InitTargetObjects(false);
    // The level's menus leave for the map; in the editor the map is the editor.
    Scripts::GUI::AnimationEventManager::mapScene = kEditorScene;
    Platform::SceneManager::Register(kGameScene,
                                     [&session, record] { BuildGame(session, record); });
    Scenes::GameSceneBuilder::OpenLevel(std::max(record->levelNum, 1));
    Platform::SceneManager::LoadScene(kGameScene);
}

void PlayTest::Return() {
    Platform::SceneManager::LoadScene(kEditorScene);
}

void PlayTest::Start() {
    // The pause panel's Quit would end the program: here it ends the play-test.
    // The panel is hidden until a pause, so it is looked for below its canvas.
    auto* canvas = Platform::GameObject::Find("CanvasGlobal");
    if (!canvas) return;
    for (auto* button : canvas->GetComponentsInChildren<Platform::Button>(true))
        if (button->gameObject()->name == "Quit" && InPausePanel(*button->transform())) {
            button->onClick.Clear();
            button->onClick.Add(&PlayTest::Return);
        }
}

void PlayTest::Update() {
    if (Platform::Input::GetKeyDown(Platform::KeyCode::Tab)) Return();
}

}  // namespace Toffola::Editor
