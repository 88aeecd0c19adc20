/*
 * Runs the client on a virtual clock of 60 frames a second and acts on its screen by object path.
 * The constructor points the process-wide preferences, resources and settings at a scratch folder
 * and the given server, and the destructor resets the preferences folder and the settings, so only
 * one world should exist at a time. A hook pumps the network in every frame, which lets Settle and
 * RunUntil see replies arrive simply by running frames.
 */
#include "tests/accounts/support/AccountWorld.h"

#include "accounts/kt_DataBase.h"
#include "accounts/kt_GameData.h"
#include "accounts/kt_Portalis.h"
#include "accounts/kt_PortalisDataBase.h"
#include "app/ScenePath.h"
#include "app/SimRequestPump.h"
#include "platform/core/SceneManager.h"
#include "platform/core/VirtualClock.h"
#include "platform/net/WebClient.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/Resources.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "scenes/SceneCatalog.h"

namespace Toffola::Testing {

// --- The client --------------------------------------------------------------------------------

AccountWorld::AccountWorld(const std::string& serverUrl)
    : engine_(std::make_unique<Platform::VirtualClock>(1.0 / 60.0)) {
    Platform::PlayerPrefs::SetDataDirectory(data_.path());
    Platform::Resources::SetRoot(std::string(TOFFOLA_SOURCE_DIR) + "/Resources");
    Accounts::kt_PortalisDataBase::Reload();
    Accounts::kt_GameData::Reload();
    // Must follow Reload, which reads the record anew; the address is then set on the fresh
    // record.
    Accounts::kt_PortalisDataBase::UseServer(serverUrl);
    engine_.AddPhaseHook(Platform::FramePhase::Platform, [this] { Pump(); });
}

AccountWorld::~AccountWorld() {
    // Runs before the members are destroyed, so preferences no longer point at the scratch folder
    // when it is removed.
    Platform::PlayerPrefs::SetDataDirectory({});
    Accounts::kt_PortalisDataBase::Reload();
}

// The flag is read in every frame, so a test can switch it midway.
void AccountWorld::Pump() {
    if (waitForReplies)
        pump_.Pump();
    else
        Platform::WebClient::Instance().Pump();
}

void AccountWorld::OpenSignIn(bool connectionProbe) {
    Scenes::SceneCatalog::Settings settings;
    settings.connectionProbe = connectionProbe;
    Scenes::SceneCatalog::OpenMain(settings);
    RunUntil([] { return Accounts::kt_Portalis::Instance != nullptr; });
    Settle();
}

bool AccountWorld::RunUntil(const std::function<bool()>& pred, double seconds) {
    return engine_.RunUntil(pred, seconds);
}

void AccountWorld::RunFor(double seconds) {
    engine_.RunFor(seconds);
}

void AccountWorld::Frames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.RunFrame();
}

Platform::GameObject* AccountWorld::Find(const std::string& path) {
    return App::ScenePath::Find(path);
}

// False when the path has no active object or the object has no input field. The one frame
// afterwards lets the screen react to the text.
bool AccountWorld::Type(const std::string& path, const std::string& text) {
    auto* object = Find(path);
    auto* field = object ? object->GetComponent<Platform::InputField>() : nullptr;
    if (!field) return false;
    field->Type(text);
    Frames(1);
    return true;
}

// With settling on, false can also mean that the control was clicked but the screen was not at
// rest within 30 s.
bool AccountWorld::Click(const std::string& path, bool settle) {
    auto* object = Find(path);
    auto* control = object ? object->GetComponent<Platform::Selectable>() : nullptr;
    if (!control) return false;
    control->OnPointerClick();
    return !settle || Settle();
}

// An input field gives its own text; otherwise the first label on the object or below it counts.
// The two markers tell a missing object from one without a label.
std::string AccountWorld::Text(const std::string& path) {
    auto* object = Find(path);
    if (!object) return "<none>";
    if (auto* field = object->GetComponent<Platform::InputField>()) return field->text();
    auto* label = object->GetComponentInChildren<Platform::Text>();
    return label ? label->text : "<no text>";
}

bool AccountWorld::Settle(double seconds) {
    int quiet = 0;
    return RunUntil(
        [&] {
            // One idle frame isn't enough, as a reply may start another request. Six in a row are
            // needed, about 0.1 s; a busy frame after four idle ones sets the count back to 0.
            quiet = App::SimRequestPump::AccountsIdle() ? quiet + 1 : 0;
            return quiet > 5;
        },
        seconds);
}

}  // namespace Toffola::Testing
