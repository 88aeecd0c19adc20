/*
 * Runs two complete servers over one PostgreSQL schema, and passes a session issued by one to the
 * other before reading the saved record back through both. The first bed creates the schema and
 * the second only borrows its URL.
 */
#include "tests/server/support/AppTestBed.h"

#include <gtest/gtest.h>

namespace Toffola::Server::Testing {
namespace {

// Two server applications on one PostgreSQL database serve the same accounts and accept each
// other's sessions.
TEST(SharedDatabase, TwoApplicationsOnOnePostgresDatabase) {
    if (!AppTestBed::Available(Backend::Postgres))
        GTEST_SKIP() << "TOFFOLA_TEST_PG is not set: PostgreSQL cases skipped";
    AppTestBed first(Backend::Postgres);
    // Declared after the first bed and so destroyed before it: the schema is dropped only when
    // this application has closed.
    AppTestBed second(Backend::Postgres, first.databaseUrl());
    // Configure restarts the second server, so the shared key file is set before it issues the
    // session used below.
    second.Configure(  // processes on one database share the session key file
        [&](ServerConfig& config) { config.sessionKeyFile = first.folder() / "session.key"; });

    ASSERT_EQ(first.SignUp("shared", "pass-word1", "Shared"), "success");
    const auto viaSecond = second.SignIn("shared", "pass-word1");
    ASSERT_TRUE(viaSecond);
    ASSERT_EQ(first
                  .Post("kt_DataBase", {{"kills", "4321"},
                                        {"deaths", "17"},
                                        {"score", "9"},
                                        {"Life", "2"},
                                        {"CheckMessage", "0"},
                                        {"name", "shared"},
                                        {"typ", "1"},
                                        {"hash", first.Sig("shared")},
                                        {"session", viaSecond->session}})
                  .body,
              "success");
    // New sign-ins make both servers report the record as it stands after the save.
    const auto viaFirst = first.SignIn("shared", "pass-word1");
    const auto again = second.SignIn("shared", "pass-word1");
    ASSERT_TRUE(viaFirst && again);
    EXPECT_EQ(viaFirst->kills, 4321);
    EXPECT_EQ(again->kills, 4321);
    EXPECT_EQ(again->deaths, 17);
}

}  // namespace
}  // namespace Toffola::Server::Testing
