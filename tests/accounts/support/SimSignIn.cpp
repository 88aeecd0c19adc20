/*
 * Takes a simulated player from the sign-in screen, or from the map, to a clear board on level 1.
 * Each step must return 0, and the first that doesn't ends the function; most waits add the
 * simulator's output to the failure.
 */
#include "tests/accounts/support/SimSignIn.h"

#include <gtest/gtest.h>

namespace Toffola::Testing {

void OpenLevelOneFromSignIn(App::SimGame& game, const std::ostringstream& out,
                            const std::string& name, const std::string& password, bool remember) {
    ASSERT_EQ(game.Type("SignIn/UserName", name), 0);
    ASSERT_EQ(game.Type("SignIn/Password", password), 0);
    if (remember) {
        ASSERT_EQ(game.Click("SignIn/Remember"), 0);
    }
    ASSERT_EQ(game.Click("SignIn/SignInButton"), 0);
    ASSERT_EQ(game.WaitFor("Welcome/Play"), 0) << out.str();
    ASSERT_EQ(game.Click("Welcome/Play"), 0);
    // The first day's reward is offered once the server's time is in.
    ASSERT_EQ(game.WaitFor("Daily/Image/Claim"), 0) << out.str();
    ASSERT_EQ(game.Click("Daily/Image/Claim"), 0);
    // A fatal failure returns only from the function it occurs in, so the nested call is wrapped
    // to pass it on.
    ASSERT_NO_FATAL_FAILURE(OpenLevelOneFromMap(game, out));
}

void OpenLevelOneFromMap(App::SimGame& game, const std::ostringstream& out) {
    ASSERT_EQ(game.Click("Level_1"), 0);
    ASSERT_EQ(game.Click("MenuPlay/Image/Play"), 0) << out.str();
    ASSERT_EQ(game.WaitFor("Limit"), 0) << out.str();
    // The ad comes up over the board, so it is awaited and closed before the caller makes a move.
    ASSERT_EQ(game.WaitFor("CanvasAds/HouseAd/Card/Close"), 0) << out.str();
    ASSERT_EQ(game.Click("CanvasAds/HouseAd/Card/Close"), 0);
}

}  // namespace Toffola::Testing
