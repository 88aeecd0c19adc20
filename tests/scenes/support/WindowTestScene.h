#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/GameArt.h"

namespace Toffola::Testing {

// A board with every kind of item and layer, effects, and a UI with each control: what the
// window tests click and type into, the benchmark draws and the screenshots show.
struct WindowTestScene {
    Platform::Ref<Platform::Button> playButton;
    Platform::Ref<Platform::Text> clicksLabel;
    Platform::Ref<Platform::InputField> nameField;
    Platform::Ref<Platform::InputField> passwordField;
    Platform::Ref<Platform::Toggle> soundToggle;
    Platform::Ref<Platform::Dropdown> languageDropdown;
    Platform::Ref<Platform::ScrollRect> rankingList;
    int clicks = 0;

    // Builds into the current engine's active scene; `art` must outlive the scene.
    void Build(Scenes::GameArt& art);
};

}  // namespace Toffola::Testing
