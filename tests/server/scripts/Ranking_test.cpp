/*
 * Saves a few players through the same request a game client uses, then reads the ranking back and
 * checks its order, row format and row limit. It also covers the reply for an empty ranking and
 * for a malformed limit.
 */
#include "protocol/ReplyText.h"
#include "tests/server/support/AppTest.h"

namespace Toffola::Server::Testing {
namespace {

using Ranking = AppTest;

TEST_P(Ranking, NoPlayersGives009) {
    EXPECT_EQ(Body("kt_Ranking", {{"top", "100"}}), "009");
}

TEST_P(Ranking, OrderedByTotalScoreThenLevel) {
    // Created in an order that differs from the expected one, and with "mid" ahead of "midlevel",
    // so creation order cannot pass for sorting. Those two tie at 500 and level 11 has to beat
    // level 9.
    const std::tuple<const char*, int, int> players[] = {
        {"low", 10, 3}, {"high", 900, 2}, {"mid", 500, 9}, {"midlevel", 500, 11}};
    for (const auto& [name, kills, level] : players) {
        const auto who = bed->Player(name);
        // The ranking total travels in "kills" and the level in "deaths"; "score" stays 0 and has
        // no effect on the order.
        ASSERT_EQ(Body("kt_DataBase", {{"kills", std::to_string(kills)},
                                       {"deaths", std::to_string(level)},
                                       {"score", "0"},
                                       {"Life", "5"},
                                       {"CheckMessage", "0"},
                                       {"name", name},
                                       {"typ", "1"},
                                       {"hash", bed->Sig(name)},
                                       {"session", who.session}}),
                  "success");
    }
    const auto lines = Protocol::ReplyText::SplitLines(Body("kt_Ranking", {{"top", "100"}}));
    ASSERT_EQ(lines.size(), 4u);
    // The saved total appears in the third and fifth fields, the level in the fourth.
    EXPECT_EQ(lines[0], "high|high nick|900|2|900|0");
    EXPECT_EQ(lines[1], "midlevel|midlevel nick|500|11|500|0");
    EXPECT_EQ(lines[2], "mid|mid nick|500|9|500|0");
    EXPECT_EQ(lines[3], "low|low nick|10|3|10|0");
    // Four players exist, so two lines prove that "top" cuts the list.
    EXPECT_EQ(Protocol::ReplyText::SplitLines(Body("kt_Ranking", {{"top", "2"}})).size(), 2u);
    EXPECT_EQ(Body("kt_Ranking", {{"top", "ten"}}), "error: bad request");
}

TOFFOLA_ON_BOTH_STORAGES(Ranking);

}  // namespace
}  // namespace Toffola::Server::Testing
