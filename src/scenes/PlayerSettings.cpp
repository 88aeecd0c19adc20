/*
 * Applies the stored settings when a scene is built and changes them from the toggles. Each toggle
 * ends in ShowInSettings, so an open settings popup follows the stored values however the change
 * was made.
 */
#include "scenes/PlayerSettings.h"

#include "platform/audio/SoundBase.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/IRenderer.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "progress/AnimationEventManager.h"
#include "progress/MenuReference.h"
#include "progress/MusicOff.h"
#include "scenes/GameArt.h"
#include "scenes/SceneKeys.h"

namespace Toffola::Scenes {

using Platform::AudioMixer;
using Platform::PlayerPrefs;

namespace {

// A key that was never stored reads as 1, so sound and music start switched on.
float Level(const char* key) {
    return PlayerPrefs::GetInt(key, 1) > 0 ? 1.0f : -80.0f;
}

GameArt::ItemSet StoredItemSet() {
    return PlayerPrefs::GetInt(PlayerSettings::kItemSet, 0) > 0 ? GameArt::ItemSet::ColourBlind
                                                                : GameArt::ItemSet::Standard;
}

}  // namespace

SceneKeys* PlayerSettings::Install(const std::string& music) {
    Platform::GameObject* holder = Platform::GameObject::Create("PlayerSettings");
    // The sound player comes before ApplyStored, which skips the levels when SoundBase::Instance
    // is null. The music is added last, after the stored levels are set.
    holder->AddComponent<Platform::SoundBase>();
    ApplyStored();
    holder->AddComponent<Scripts::GUI::MusicOff>()->clip = music;
    return holder->AddComponent<SceneKeys>();
}

void PlayerSettings::ApplyStored() {
    if (auto* sound = Platform::SoundBase::Instance) {
        sound->mixer.SetFloat(AudioMixer::kSoundVolume, Level("Sound"));
        sound->mixer.SetFloat(AudioMixer::kMusicVolume, Level("Music"));
    }
    if (Platform::Engine* engine = Platform::Engine::Current()) {
        const bool full = PlayerPrefs::GetInt(kFullscreen, 0) > 0;
        // The window is touched only when its state differs, so building another scene does not
        // switch it again.
        if (engine->renderer().fullscreen() != full) engine->renderer().SetFullscreen(full);
    }
    if (GameArt* art = GameArt::Instance) art->SetItemSet(StoredItemSet());
}

void PlayerSettings::ToggleFullscreen() {
    Platform::Engine* engine = Platform::Engine::Current();
    if (!engine) return;
    Platform::IRenderer& renderer = engine->renderer();
    const bool wanted = !renderer.fullscreen();
    // The new state is stored only if the window accepted it. After a refusal the old value
    // stands, and the refresh below returns the popup's switch to it.
    if (!renderer.SetFullscreen(wanted)) {
        Platform::Log::Warning("The window cannot change to or from the full screen here");
    } else {
        PlayerPrefs::SetInt(kFullscreen, wanted ? 1 : 0);
        PlayerPrefs::Save();
    }
    ShowInSettings();
}

void PlayerSettings::ToggleItemSet() {
    // The flip starts from the stored value, not from the art, so it also works when no GameArt
    // exists. The value must be written before StoredItemSet is read again below.
    const bool colourBlind = StoredItemSet() != GameArt::ItemSet::ColourBlind;
    PlayerPrefs::SetInt(kItemSet, colourBlind ? 1 : 0);
    PlayerPrefs::Save();
    if (GameArt* art = GameArt::Instance) art->SetItemSet(StoredItemSet());
    ShowInSettings();
}

void PlayerSettings::ShowInSettings() {
    auto* menus = Scripts::GUI::MenuReference::THIS;
    Platform::GameObject* settings = menus ? menus->Settings.Get() : nullptr;
    if (!settings || !settings->activeInHierarchy()) return;
    if (auto* popup = settings->GetComponent<Scripts::GUI::AnimationEventManager>())
        popup->SyncSwitches();
}

}  // namespace Toffola::Scenes
