/*
 * Puts together the editor's scene: a camera, a backdrop when the session has art, a canvas, and
 * the LevelEditor controller on the camera. The controller is handed a pointer to the session,
 * which holds all that must outlast the scene. Register gives the scene manager one builder under
 * two names, so each load builds the scene anew around the same session.
 */
#include "editor/EditorSceneBuilder.h"

#include <algorithm>

#include "editor/EditorSession.h"
#include "editor/LevelEditor.h"
#include "editor/PlayTest.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/ui/UIBuilder.h"
#include "scenes/GameArt.h"
#include "scenes/GameArtFitter.h"

namespace Toffola::Editor {

using Platform::GameObject;

namespace {

// The editor's canvas is laid out for a landscape window of this size.
constexpr Platform::Vector2 kReference{1280, 800};
constexpr float kViewHalfHeight = 5;  // world units above and below the camera

}  // namespace

void EditorSceneBuilder::Build(EditorSession& session) {
    Platform::Engine::ConstructionScope scope;
    auto* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->transform()->SetPosition({0, 0, -10});
    auto* lens = camera->AddComponent<Platform::Camera>();
    lens->orthographicSize = kViewHalfHeight;
    lens->backgroundColor = Platform::Color::FromBytes(58, 36, 98);
    if (session.art) {
        camera->AddComponent<Scenes::GameArtFitter>();
        if (auto sprite = session.art->Get("map_bg")) {
            auto* back = GameObject::Create("Background");
            // Covers a view up to twice as wide as high.
            const float scale =
                std::max(2.2f * kViewHalfHeight / std::max(0.01f, sprite->size().y),
                         4.4f * kViewHalfHeight / std::max(0.01f, sprite->size().x));
            // The view is 10 units high, so the scale makes the sprite at least 11 high and 22
            // wide. A sprite of 10 by 10 units gets max(1.1, 2.2) = 2.2.
            back->transform()->SetLocalScale({scale, scale, 1});
            auto* r = back->AddComponent<Platform::SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = -100;
        }
    }
    Platform::UIBuilder::CreateCanvas("EditorCanvas", 0, kReference);
    // The session is set after the component is added, which is why LevelEditor's Update and
    // LateUpdate return while it is null.
    camera->AddComponent<LevelEditor>()->session = &session;
}

void EditorSceneBuilder::Register(EditorSession& session) {
    // The builder holds the session by reference, so the session must outlive the registration.
    auto build = [&session] { Build(session); };
    Platform::SceneManager::Register(PlayTest::kEditorScene, build);
    Platform::SceneManager::Register("map", build);
}

}  // namespace Toffola::Editor
