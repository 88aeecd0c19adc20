/*
 * Forwards scene calls to the current engine. Calls that need an engine go through Require and
 * throw std::logic_error without one, while Has answers false and RemoveSceneLoaded does nothing.
 */
#include "platform/core/SceneManager.h"

#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace Toffola::Platform {
namespace {

Engine& Require() {
    Engine* e = Engine::Current();
    if (!e) throw std::logic_error("SceneManager used with no engine running");
    return *e;
}

}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) {
    Require().RegisterScene(name, std::move(builder));
}

bool SceneManager::Has(const std::string& name) {
    Engine* e = Engine::Current();
    return e && e->HasScene(name);
}

void SceneManager::LoadScene(const std::string& name) {
    Require().RequestSceneLoad(name);
}

void SceneManager::LoadScene(int buildIndex) {
    Require().RequestSceneLoad(buildIndex);
}

Scene& SceneManager::GetActiveScene() {
    return Require().activeScene();
}

// Keep the returned id: RemoveSceneLoaded needs it to drop the callback.
int SceneManager::AddSceneLoaded(std::function<void(Scene&)> fn) {
    return Require().sceneLoaded().Add(std::move(fn));
}

void SceneManager::RemoveSceneLoaded(int id) {
    // Tolerates a missing engine, so listeners may unsubscribe after it is gone.
    if (Engine* e = Engine::Current()) e->sceneLoaded().Remove(id);
}

}  // namespace Toffola::Platform
