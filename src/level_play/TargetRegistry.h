#pragma once

namespace Toffola::Scripts::TargetScripts {

// Gives the board's kind table the constructors of the six target kinds; called once at
// start-up by whatever runs levels (the game, the simulator, the level tools, tests).
class TargetRegistry {
  public:
    static void Register();
};

}  // namespace Toffola::Scripts::TargetScripts
