#pragma once

namespace Toffola::Scripts::TargetScripts {

// Gives the board's target kind table its constructors: the kinds with a class of their own
// (collect items, ingredients, jelly, stars) and, for every square kind whose record has a
// target, the obstacle target of that kind. Called at start-up, after the square kinds are
// read, by whatever runs levels (the game, the simulator, the level tools, tests).
class TargetRegistry {
  public:
    static void Register();
};

}  // namespace Toffola::Scripts::TargetScripts
