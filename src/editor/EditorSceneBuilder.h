#pragma once

namespace Toffola::Editor {

struct EditorSession;

// Builds the "editor" scene in the current engine: the camera with the editor's controller over
// the game's background, and the canvas its panel goes on. Registers it under that name (and as
// "map", the scene a level's way out leads to) so a play-test comes back to it.
class EditorSceneBuilder {
  public:
    static void Build(EditorSession& session);
    static void Register(EditorSession& session);
};

}  // namespace Toffola::Editor
