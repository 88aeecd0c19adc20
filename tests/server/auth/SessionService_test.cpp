#include "server/auth/SessionService.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

constexpr long long kNow = 1'800'000'000;
constexpr long long kLifetime = SessionService::kLifetimeSeconds;

Account Holder(long long id, long long generation) {
    Account account;
    account.id = id;
    account.generation = generation;
    return account;
}

// A claim field of a token: 8 bytes big-endian as 16 lower-case hex digits.
std::string Field(long long value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Where a token's parts start, in hex digits: the claims (ID, generation, expiry), the MAC.
constexpr std::size_t kGenerationAt = 16, kExpiryAt = 32, kMacAt = 48;

// The other hex digit in the last place: the MAC no longer fits the claims.
std::string WithWrongMac(std::string token) {
    token.back() = token.back() == '0' ? '1' : '0';
    return token;
}

// Two accounts of one generation: only the MAC tells their tokens apart.
class SessionServiceTest : public ::testing::Test {
  protected:
    SessionService sessions{std::string(32, 'k')};
    Account alice = Holder(7, 3);
    Account bob = Holder(8, 3);
};

TEST_F(SessionServiceTest, AnIssuedTokenIsLiveForItsAccountUntilItsExpirySecond) {
    const std::string token = sessions.Issue(alice, kNow);
    EXPECT_EQ(token.size(), 112u);
    EXPECT_TRUE(std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    }));
    const auto claims = sessions.Read(token, kNow);
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->accountId, alice.id);
    EXPECT_EQ(claims->generation, alice.generation);
    EXPECT_EQ(claims->expires, kNow + kLifetime);
    EXPECT_TRUE(sessions.IsLiveFor(token, alice, kNow + kLifetime));
    EXPECT_FALSE(sessions.IsLiveFor(token, alice, kNow + kLifetime + 1));
    EXPECT_FALSE(sessions.Read(token, kNow + kLifetime + 1));
}

// Every token here is inside its lifetime: what refuses it is the MAC or the account it is
// checked against, never the clock.
TEST_F(SessionServiceTest, RefusesEveryUnexpiredTokenButTheAccountsOwn) {
    const std::string own = sessions.Issue(alice, kNow);
    Account raised = alice;
    raised.generation += 1;  // a ban or password change since the token was issued
    std::string upper = own;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    struct Case {
        const char* what;
        std::string token;
        Account account;
        bool authentic;  // Read accepts it: only the account check refuses it
    };
    const std::vector<Case> cases{
        {"alice's claims with a wrong MAC", WithWrongMac(own), alice, false},
        {"bob's ID under alice's MAC", Field(bob.id) + own.substr(kGenerationAt), bob, false},
        {"a later expiry under alice's MAC",
         own.substr(0, kExpiryAt) + Field(kNow + 10 * kLifetime) + own.substr(kMacAt), alice,
         false},
        {"alice's claims MACed with another key",
         SessionService(std::string(32, 'x')).Issue(alice, kNow), alice, false},
        {"bob's own token shown for alice", sessions.Issue(bob, kNow), alice, true},
        {"alice's token after her generation was raised", own, raised, true},
        {"alice's token in upper case", upper, alice, false},
        {"alice's token cut short", own.substr(0, own.size() - 2), alice, false},
        {"alice's token with a digit more", own + "0", alice, false},
        {"no token", "", alice, false},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(sessions.IsLiveFor(c.token, c.account, kNow + 1)) << c.what;
        EXPECT_EQ(sessions.Read(c.token, kNow + 1).has_value(), c.authentic) << c.what;
    }
    EXPECT_TRUE(sessions.IsLiveFor(own, alice, kNow + 1));
}

TEST(SessionServiceKey, AShortKeyIsRefused) {
    EXPECT_THROW(SessionService(std::string(31, 'k')), std::runtime_error);
}

// The same refusals through scripts over the server's socket, with the running server's own
// key. Every forged token is unexpired and names bob. A request about bob's own account checks
// its token one of two ways: the record save matches the claims within its write, the other
// changes (here the nickname) check the session first. Both must refuse each token.
class ForgedSession : public AppTest {
  protected:
    // The key the server MACs sessions with (hex in its key file).
    std::string ServerKey() {
        std::ifstream file(bed->sessionKeyFile());
        std::string hex;
        file >> hex;
        std::string key(hex.size() / 2, '\0');
        std::size_t length = 0;
        sodium_hex2bin(reinterpret_cast<unsigned char*>(key.data()), key.size(), hex.data(),
                       hex.size(), nullptr, &length, nullptr);
        key.resize(length);
        return key;
    }
    AppTestBed::Fields Save(const std::string& session) {
        return {{"kills", "1500"}, {"deaths", "12"},          {"score", "33"},
                {"Life", "3"},     {"CheckMessage", "1"},     {"name", "bob"},
                {"typ", "1"},      {"hash", bed->Sig("bob")}, {"session", session}};
    }
    AppTestBed::Fields Nick(const std::string& session) {
        return {{"nick", "Bobby B"},
                {"name", "bob"},
                {"typ", "4"},
                {"hash", bed->Sig("bob")},
                {"session", session}};
    }
};

TEST_P(ForgedSession, OnlyTheAccountsOwnLiveTokenChangesIt) {
    const auto bob = bed->Player("bob");
    const auto eve = bed->Player("eve");
    const Account stored = *bed->storage().FindByName("bob");
    const long long now = bed->clock().Now();
    const SessionService server(ServerKey());
    // The key read is the running server's own: its token for bob checks out with it.
    ASSERT_TRUE(server.IsLiveFor(bob.session, stored, now));
    Account earlier = stored;
    earlier.generation -= 1;
    const std::vector<std::pair<const char*, std::string>> forged{
        {"bob's claims with a made-up MAC", Field(stored.id) + Field(stored.generation) +
                                                Field(now + kLifetime) + std::string(64, 'a')},
        {"bob's token with a wrong MAC", WithWrongMac(bob.session)},
        {"eve's token", eve.session},
        {"bob's claims of an earlier generation, the server's MAC", server.Issue(earlier, now)},
    };
    for (const auto& [what, token] : forged) {
        EXPECT_EQ(Body("kt_DataBase", Save(token)), "error: session expired or missing")
            << what << ", record save";
        EXPECT_EQ(Body("kt_DataBase", Nick(token)), "error: session expired or missing")
            << what << ", nickname";
    }
    // Bob's own live token does not make him staff.
    const AppTestBed::Fields bobBansEve{{"reason", "cheating"}, {"myIP", "127.0.113.9"},
                                        {"mBy", "Admin"},       {"type", "1"},
                                        {"name", "eve"},        {"hash", bed->Sig("eve")},
                                        {"staff", "bob"},       {"session", bob.session}};
    EXPECT_EQ(Body("kt_Ban", bobBansEve), "error: not permitted");
    const Account after = *bed->storage().FindByName("bob");
    EXPECT_EQ(after.kills, 0);
    EXPECT_EQ(after.nickName, stored.nickName);
    EXPECT_FALSE(bed->storage().FindByName("eve")->IsBanned());
    // The controls: bob's own token, and one the server's key makes for his claims.
    EXPECT_EQ(Body("kt_DataBase", Save(bob.session)), "success");
    EXPECT_EQ(Body("kt_DataBase", Nick(server.Issue(stored, now))), "successcn");
}

TOFFOLA_ON_BOTH_STORAGES(ForgedSession);

}  // namespace
}  // namespace Toffola::Server::Testing
