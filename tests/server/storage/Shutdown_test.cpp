#include <latch>
#include <thread>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

using Shutdown = AppTest;

// The server is stopped while each of 256 keep-alive connections (one per client address) is
// saving its own account's record in a loop. Every save it answered "success" is in the
// database when it opens again, whole (kills and deaths are saved equal), and at most the save
// in flight on a connection landed without its answer.
TEST_P(Shutdown, EverySaveAnsweredBeforeAStopIsKept) {
    constexpr int kConnections = 256;
    std::vector<std::string> names(kConnections), sessions(kConnections);
    for (int c = 0; c < kConnections; ++c) {
        Account account;
        account.loginName = account.nickName = names[c] = "saver" + std::to_string(c);
        account.email = "none";
        account.passwordHash = "-";  // the test signs in with tokens only
        ASSERT_EQ(bed->storage().CreateAccount(account, false), IStorage::CreateResult::Created);
        sessions[c] = bed->app().parts().sessions->Issue(account, bed->clock().Now());
    }
    std::vector<long long> answered(kConnections, 0);
    std::latch connected(kConnections), allSaving(kConnections);
    std::vector<std::thread> savers;
    for (int c = 0; c < kConnections; ++c)
        savers.emplace_back([&, c] {
            const std::string peer = "127.0.1." + std::to_string(c);
            bed->Get("/kt_Init.php", peer);  // every connection is open before the saves start
            connected.arrive_and_wait();
            for (long long value = 1;; ++value) {
                const std::string n = std::to_string(value);
                std::string reply;
                try {
                    reply = Body("kt_DataBase",
                                 {{"kills", n},
                                  {"deaths", n},
                                  {"score", "0"},
                                  {"Life", "5"},
                                  {"CheckMessage", "0"},
                                  {"name", names[c]},
                                  {"typ", "1"},
                                  {"hash", bed->Sig(names[c])},
                                  {"session", sessions[c]}},
                                 peer);
                } catch (const std::runtime_error&) {
                    // No server to send to any more.
                }
                if (value == 1) allSaving.count_down();
                if (reply != "success") return;
                answered[c] = value;
            }
        });
    allSaving.wait();
    bed->Stop();
    for (auto& saver : savers)
        saver.join();

    bed->Reopen();
    for (int c = 0; c < kConnections; ++c) {
        EXPECT_GE(answered[c], 1) << names[c];
        const auto stored = bed->storage().FindByName(names[c]);
        ASSERT_TRUE(stored) << names[c];
        EXPECT_EQ(stored->kills, stored->deaths) << names[c];
        EXPECT_GE(stored->kills, answered[c]) << names[c];
        EXPECT_LE(stored->kills, answered[c] + 1) << names[c];
    }
}

TOFFOLA_ON_BOTH_STORAGES(Shutdown);

}  // namespace
}  // namespace Toffola::Server::Testing
