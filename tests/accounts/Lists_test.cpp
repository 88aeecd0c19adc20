/*
 * Feeds literal server replies to the parsers of the ranking, the ban list, the staff tickets, the
 * account lookup and the statistics. The list parsers take a reply line by line, split each line
 * at the bars, and keep the rows that fit. Lines that do not fit are counted through an optional
 * pointer instead of failing the whole list. The lookup and statistics parsers read one fixed set
 * of fields and give either a complete result or none.
 */
#include <gtest/gtest.h>

#include "accounts/kt_BanManagerPro.h"
#include "accounts/kt_BanSystem.h"
#include "accounts/kt_DataBaseStatictics.h"
#include "accounts/kt_RankingPro.h"
#include "accounts/kt_SupportTicketManager.h"
#include "platform/core/LogCapture.h"
#include "protocol/ReplyText.h"

namespace Toffola::Accounts {
namespace {

TEST(RankingReply, OnlyTheWholeReply009MeansNoPlayers) {
    struct Row {
        std::string reply;
        bool none;
        std::size_t rows;
    };
    // The third and fourth rows carry 009 inside a number and a nick name, which a plain text
    // search would take for the no players reply. An empty reply gives no rows either, but must
    // not set the flag.
    const Row table[] = {
        {"009", true, 0},
        {"009\n", true, 0},
        {"ann|Ann|1009|3|1009|0\n", false, 1},
        {"ann|Agent009|50|2|50|0\nbo|Bo|40|1|40|1\n", false, 2},
        {"", false, 0},
    };
    for (const Row& row : table) {
        bool none = false;
        const auto list = kt_RankingPro::ParseList(row.reply, &none);
        EXPECT_EQ(none, row.none) << row.reply;
        EXPECT_EQ(list.size(), row.rows) << row.reply;
    }
    // The third and fifth values differ, 7 against 50, so reading the kills from the wrong place
    // shows at once.
    const auto list = kt_RankingPro::ParseList("ann|Agent009|7|2|50|1\n");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].LoginName, "ann");
    EXPECT_EQ(list[0].NickName, "Agent009");
    EXPECT_EQ(list[0].Kills, 50);  // field 4, not field 2
    EXPECT_EQ(list[0].Deaths, 2);
    EXPECT_EQ(list[0].UserStatus, LoginUserInfo::Status::Admin);
}

TEST(RankingReply, LinesThatAreNotRowsAreLeftOutAndCounted) {
    int malformed = 0;
    // The flag pointer may be null when only the count is wanted. The page tag and the two-field
    // line are the two malformed lines.
    const auto list =
        kt_RankingPro::ParseList("<html>\nann|Ann|1|2|3|0\nnope|x\n", nullptr, &malformed);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(malformed, 2);
}

TEST(RankingReply, RankLabelCapsAboveAThousand) {
    EXPECT_EQ(kt_RankingPro::RankLabel(1), "1");
    // The label changes between 1000, still written out, and 1001.
    EXPECT_EQ(kt_RankingPro::RankLabel(1000), "1000");
    EXPECT_EQ(kt_RankingPro::RankLabel(1001), "+999");
}

TEST(BanListReply, EntriesOfFourFields) {
    int malformed = 0;
    auto list = kt_BanSystem::ParseList("result\n", &malformed);
    EXPECT_TRUE(list.empty());
    // The heading line and the blank line are neither entries nor malformed, so only the two-field
    // line counts. An empty third field still makes four fields, and that entry stays.
    list = kt_BanSystem::ParseList("result\nann|cheating|10.0.0.1|Admin\n\nbo|spam||mod\nx|y\n",
                                   &malformed);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].User, "ann");
    EXPECT_EQ(list[0].Reason, "cheating");
    EXPECT_EQ(list[0].IP, "10.0.0.1");
    EXPECT_EQ(list[0].BannedBy, "Admin");
    EXPECT_EQ(list[1].IP, "");
    EXPECT_EQ(malformed, 1);
}

TEST(StaffTicketList, ShortLinesSkippedMalformedOnesCounted) {
    int malformed = 0;
    // The two-letter line and the blank one are skipped without being counted. The two counted
    // lines are the one whose ID is not a number and the one with four fields instead of five.
    const auto list = kt_SupportTicketManager::ParseList(
        "ab\nLost|My level is gone||12|Walker\nx|y|z|notanumber|u\nonly|four|fields|3\n\n",
        &malformed);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Title, "Lost");
    EXPECT_EQ(list[0].Message, "My level is gone");
    EXPECT_EQ(list[0].Reply, "");
    EXPECT_EQ(list[0].ID, 12);
    EXPECT_EQ(list[0].User, "Walker");
    EXPECT_EQ(malformed, 2);
}

TEST(StaffTicketList, FreeTextComesBackWhole) {
    // A backslash with p stands for a bar, with n for a line break, and a doubled one for itself.
    // This keeps typed bars and breaks from splitting a row.
    const auto list = kt_SupportTicketManager::ParseList(
        "Lost\\p found|line one\\nline two \\\\ end|thanks|7|Walker\n", nullptr);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Title, "Lost| found");
    EXPECT_EQ(list[0].Message, "line one\nline two \\ end");
    EXPECT_EQ(list[0].Reply, "thanks");
}

TEST(LookupReply, FieldsByPosition) {
    const auto fields =
        Protocol::ReplyText::SplitFields("success|walker|640|4|12|10.0.0.9|3|3725|Walker Nick|90");
    const auto info = kt_BanManagerPro::ParseLookup(fields);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->LoginName, "walker");
    EXPECT_EQ(info->Kills, 640);
    EXPECT_EQ(info->Deaths, 4);
    EXPECT_EQ(info->Score, 12);
    EXPECT_EQ(info->IP, "10.0.0.9");
    EXPECT_EQ(info->UserStatus, LoginUserInfo::Status::Banned);
    EXPECT_EQ(info->PlayTime, 3725);
    EXPECT_EQ(info->NickName, "Walker Nick");
    EXPECT_EQ(info->Coins, 90);
    EXPECT_FALSE(kt_BanManagerPro::ParseLookup(Protocol::ReplyText::SplitFields("success|walker")));
    // This reply has all ten fields, so it is the first word, not the count, that gets it refused.
    EXPECT_FALSE(kt_BanManagerPro::ParseLookup(
        Protocol::ReplyText::SplitFields("error: not permitted|1|2|3|4|5|6|7|8|9")));
}

TEST(StatisticsReply, TotalsOnlyFromAWholeInfoReply) {
    const auto totals = kt_DataBaseStatictics::ParseTotals("info|120|14|3|86400");
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->players, "120");
    EXPECT_EQ(totals->recentPlayers, "14");
    EXPECT_EQ(totals->bannedPlayers, "3");
    EXPECT_EQ(totals->playTimeSeconds, 86400);
    // The last reply has the right number of fields but the wrong first word; the one before it is
    // a single field short.
    for (const char* refused : {"", "info", "info|120|14|3", "error: not permitted|1|2|3|4"})
        EXPECT_FALSE(kt_DataBaseStatictics::ParseTotals(refused)) << refused;
}

}  // namespace
}  // namespace Toffola::Accounts
