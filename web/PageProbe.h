#pragma once

#include <string>

namespace Toffola::Web {

// What the page's tests ask of the running game, as JSON text: where to touch a control or a
// square (canvas pixels from the top left, as the page's events use), the scene and its open
// popups, the level's state, the map's frontier, the signed-in player, and the move hint. The
// tests then touch the page as a player does.
class PageProbe {
  public:
    // {"scene", "popups", "gameState", "signedIn", "guest", "login", "frontier", "requests"}
    static std::string State();
    // {"x", "y"} of the active object at PATH (names joined by "/"), or null; a control also
    // says whether it takes a touch now ("interactable").
    static std::string Locate(const std::string& path);
    // The text the label at PATH shows, or null.
    static std::string Text(const std::string& path);
    // {"x", "y", "size"} of the board's square (col, row) and a square's size on screen, or null.
    static std::string Square(int col, int row);
    // {"tip": [col, row], "direction": [x, y]} of the hint scanner's move, or null.
    static std::string Hint();
};

}  // namespace Toffola::Web
