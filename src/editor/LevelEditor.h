#pragma once

#include <functional>
#include <string>

#include "editor/BoardView.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {
class GameObject;
class Image;
class Text;
}  // namespace Toffola::Platform

namespace Toffola::Editor {

struct EditorSession;

// The editor's scene controller: the board of the field shown (BoardView) on the left, the
// palette and the level's settings on the right, drawn again whenever the level changes. A
// click on a cell applies the tool (a press dragged across cells paints them, one step for
// undo); the panel's buttons and the keys (Ctrl+Z, Ctrl+Y, Ctrl+S, P to play, B for the
// bot) do the rest. The checker's findings are marked on their cells and listed under the
// panel; the bot's games are followed on a bar as they finish.
class LevelEditor : public Platform::Behaviour {
  public:
    static constexpr float kPanelWidth = 500;  // canvas units
    static constexpr float kStatusHeight = 104;
    static inline LevelEditor* THIS = nullptr;

    EditorSession* session = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    // Where cell (col, row) of the field shown is on the screen (pixels, origin bottom left).
    Platform::Vector2 CellOnScreen(int col, int row) const;
    const BoardView& view() const { return view_; }

    // The panel's actions, as its buttons call them.
    void Save();
    void PlayTest();
    void RunBot();
    void Undo();
    void Redo();

  private:
    void Redraw();
    void BuildPanel();
    void ShowBot();
    void OnBoardPointer();
    // A change of something else than the level (the tool, the field shown): drawn again.
    void Changed() { redraw_ = true; }
    // Changes the level with `edit`, then makes the change a step of the history.
    void Edit(const std::function<void()>& edit);

    Platform::Ref<Platform::GameObject> board_;
    Platform::Ref<Platform::GameObject> panel_;
    Platform::Ref<Platform::GameObject> status_;
    Platform::Ref<Platform::Text> botText_;
    Platform::Ref<Platform::Image> botFill_;
    BoardView view_;
    int shownVersion_ = -1;
    bool redraw_ = true;
    bool painting_ = false;  // a press on the board is dragged across cells
    Scripts::Level::IntVector2 lastPainted_{-1, -1};
    int screenW_ = 0, screenH_ = 0;
    float canvasScale_ = 1;
};

}  // namespace Toffola::Editor
