#pragma once

namespace Toffola::Scenes {

class GameArt;

// Builds the sign-in scene "main": the account holder's template, the sign-in controller with
// its eight panels (sign-in, sign-up, e-mail notice, welcome, signed up, change password, the
// two reset steps), the ban notice, the outdated-version notice, the busy indicator and
// message line, and the profile, ranking and support windows opened from the welcome panel.
// Portrait shows the logo above the panels, landscape beside them.
class MainSceneBuilder {
  public:
    // `art` may be none (headless: flat boxes); it must outlive the scene. `connectionProbe`
    // off keeps the account holder from probing the network.
    static void Build(const GameArt* art, bool connectionProbe = true);
    // The account holder's template ("Prefabs/kt_DataBase") with its no-connection banner.
    static void RegisterTemplates(const GameArt* art, bool connectionProbe = true);
};

}  // namespace Toffola::Scenes
