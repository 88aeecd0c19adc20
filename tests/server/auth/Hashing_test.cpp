#include <future>
#include <thread>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

// The password hash pool held by jobs of the test's own, so that "the pool is busy" is a state
// the test sets rather than a race it hopes to win.
class Hashing : public AppTest {
  protected:
    // Takes the pool's only thread with a job that waits for Release; `queued` more jobs from
    // other addresses wait behind it.
    void HoldPool(int queued) {
        std::promise<void> started;
        ASSERT_TRUE(Pool().TrySubmit("hold", [&started, release = release_.get_future().share()] {
            started.set_value();
            release.wait();
        }));
        started.get_future().wait();
        for (int i = 0; i < queued; ++i)
            ASSERT_TRUE(Pool().TrySubmit("hold" + std::to_string(i), [] {}));
    }
    // Lets the holding job end and returns once every job queued so far has run (the one
    // thread runs them in order).
    void Release() {
        release_.set_value();
        std::promise<void> drained;
        while (!Pool().TrySubmit("drained", [&drained] { drained.set_value(); })) {
        }
        drained.get_future().wait();
    }
    HashPool& Pool() { return *bed->app().parts().hashPool; }

    std::string SignUpFrom(const std::string& name, const std::string& peer) {
        return bed->SignUp(name, "pass-word1", name + " nick", false, "none", 0, peer);
    }

    std::promise<void> release_;
};

// With every hash thread taken and the queue full, whatever needs no hash is answered as usual,
// a taken name is refused before any hash, and what needs one is answered "busy" at once.
TEST_P(Hashing, AFullHashQueueAnswersBusyAndNothingElseWaits) {
    bed->Configure([](ServerConfig& config) {
        config.hashThreads = 1;
        config.hashQueue = 2;
    });
    const auto player = bed->Player("player", "player-pw1");
    ASSERT_EQ(bed->SignUp("taken", "pass-word1", "Taken"), "success");
    HoldPool(2);

    EXPECT_EQ(bed->SignUp("taken", "other-pw1", "Other"), "3");
    EXPECT_EQ(bed->SignUp("newcomer", "pass-word1", "Newcomer"), "13");
    EXPECT_EQ(Body("kt_Login", {{"name", "taken"}, {"password", "wrong-pw"}}), "13");
    // The refresh with a verified password, a record save, the start-up check.
    EXPECT_TRUE(bed->SignIn("player", "player-pw1"));
    EXPECT_EQ(Body("kt_DataBase", {{"kills", "10"},
                                   {"deaths", "2"},
                                   {"score", "0"},
                                   {"Life", "5"},
                                   {"CheckMessage", "0"},
                                   {"name", "player"},
                                   {"typ", "1"},
                                   {"hash", bed->Sig("player")},
                                   {"session", player.session}}),
              "success");
    EXPECT_EQ(bed->Get("/kt_Init.php").status, 200);

    Release();
    EXPECT_EQ(bed->SignUp("newcomer", "pass-word1", "Newcomer"), "success");
    // A busy answer was no failed guess.
    for (int i = 0; i < 9; ++i)
        ASSERT_EQ(Body("kt_Login", {{"name", "taken"}, {"password", "wrong-pw"}}), "2") << i;
    EXPECT_TRUE(bed->SignIn("taken", "pass-word1"));
}

// One address cannot take the whole queue: past its share its sign-ups are busy while another
// address's still queue and are served.
TEST_P(Hashing, OneAddressGetsOnlyItsShareOfTheQueue) {
    bed->Configure([](ServerConfig& config) {
        config.hashThreads = 1;
        config.hashQueue = 8;
        config.hashQueuePerAddress = 1;
    });
    HoldPool(0);
    ASSERT_TRUE(Pool().TrySubmit("127.0.3.1", [] {}));
    EXPECT_EQ(SignUpFrom("flooder", "127.0.3.1"), "13");
    auto other = std::async(std::launch::async, [&] { return SignUpFrom("other", "127.0.3.2"); });
    Release();
    EXPECT_EQ(other.get(), "success");
    EXPECT_EQ(SignUpFrom("flooder", "127.0.3.1"), "success");
}

TOFFOLA_ON_BOTH_STORAGES(Hashing);

}  // namespace
}  // namespace Toffola::Server::Testing
