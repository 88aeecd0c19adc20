/*
 * Drives one running server from eight client threads at once, then reads the storage to see what
 * was kept. Both tests take the same path: requests go out through the shared bed, each thread
 * notes its result in a place of its own or in an atomic, and the main thread checks the storage
 * only after joining them all.
 */
#include <thread>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

using Concurrency = AppTest;

// Saves from many threads at once (as the front's workers make them) all land, each on its
// own account.
TEST_P(Concurrency, ParallelSavesAllLand) {
    constexpr int kThreads = 8, kSaves = 40;
    std::vector<Protocol::UserRecordLine> players;
    // The players are signed up before a thread starts, because the threads hold references into
    // this vector and a later push_back could move its elements.
    for (int t = 0; t < kThreads; ++t)
        players.push_back(bed->Player("racer" + std::to_string(t)));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const auto& who = players[t];
            for (int i = 1; i <= kSaves; ++i) {
                const std::string reply =
                    bed->Post("kt_DataBase", {{"kills", std::to_string(t * 1000 + i)},
                                              {"deaths", std::to_string(i)},
                                              {"score", "1"},
                                              {"Life", "5"},
                                              {"CheckMessage", "0"},
                                              {"name", who.loginName},
                                              {"typ", "1"},
                                              {"hash", bed->Sig(who.loginName)},
                                              {"session", who.session}})
                        .body;
                if (reply != "success") ++failures;
                // Play time is added up while kills are replaced, so one lost update among the 40
                // calls leaves the total short.
                if (bed->AddPlayTime(who.loginName, who.session, "1") != "successpt") ++failures;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    for (int t = 0; t < kThreads; ++t) {
        const auto account = bed->storage().FindByName(players[t].loginName);
        // The last save of a thread has i = 40, so thread 3 must end at 3040.
        EXPECT_EQ(account->kills, t * 1000 + kSaves);
        EXPECT_EQ(account->deaths, kSaves);
        EXPECT_EQ(account->playTime, kSaves);
    }
}

// Racing sign-ups of one name: exactly one wins, and the account is wholly the winner's (its
// password, address and nick), never a mix of two requests.
TEST_P(Concurrency, RacingSignUpsOfOneNameLeaveOneWholeAccount) {
    constexpr int kThreads = 8;
    // Sized up front so that each thread writes only its own element and needs no lock.
    std::vector<std::string> replies(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string id = std::to_string(t);
            replies[t] = bed->SignUp("contested", "pass-word-" + id, "Nick" + id, false,
                                     "c" + id + "@example.com");
        });
    for (auto& thread : threads)
        thread.join();
    // -1 stands for no winner yet; a second "success" finds another value here and fails the check
    // below.
    int winner = -1;
    for (int t = 0; t < kThreads; ++t) {
        if (replies[t] == "success") {
            EXPECT_EQ(winner, -1) << "two sign-ups won";
            winner = t;
        } else {
            EXPECT_EQ(replies[t], "3") << t;
        }
    }
    ASSERT_NE(winner, -1);
    const std::string id = std::to_string(winner);
    const auto line = bed->SignIn("contested", "pass-word-" + id);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->nickName, "Nick" + id);
    EXPECT_EQ(bed->storage().FindByName("contested")->email, "c" + id + "@example.com");
}

TOFFOLA_ON_BOTH_STORAGES(Concurrency);

}  // namespace
}  // namespace Toffola::Server::Testing
