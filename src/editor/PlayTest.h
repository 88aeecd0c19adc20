#pragma once

#include "platform/core/Behaviour.h"

namespace Toffola::Editor {

struct EditorSession;

// Playing the level being edited in the editor's window: the game scene opens on the level as
// it is now (not as saved), and Tab, the level screen's Quit buttons or the way back to the map
// return to the editor, built again from the session where it was. Sits in the game scene.
class PlayTest : public Platform::Behaviour {
  public:
    static constexpr const char* kEditorScene = "editor";

    // Opens the game scene on the session's level at the end of this frame.
    static void Open(EditorSession& session);
    // Back to the editor at the end of this frame.
    static void Return();

    void Start() override;
    void Update() override;
};

}  // namespace Toffola::Editor
