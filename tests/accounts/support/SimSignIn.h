#pragma once

#include <sstream>
#include <string>

#include "app/SimGame.h"

namespace Toffola::Testing {

// A player at the simulator's sign-in screen signs `name` in (remembered when asked), plays on
// to the map, takes the first day's reward and opens level 1 from its popup, then closes the
// interstitial its play button brings over the board. Reports failures with ASSERT: call it
// inside ASSERT_NO_FATAL_FAILURE.
void OpenLevelOneFromSignIn(App::SimGame& game, const std::ostringstream& out,
                            const std::string& name, const std::string& password,
                            bool remember = false);
// The same from the map: level 1 opened from its popup, the interstitial closed.
void OpenLevelOneFromMap(App::SimGame& game, const std::ostringstream& out);

}  // namespace Toffola::Testing
