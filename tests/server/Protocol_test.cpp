/*
 * Pins the exact text that the protocol helpers produce and accept, calling them directly without
 * a running server. Where a format is both written and read, the test goes through both
 * directions, as with escaped fields, server times and user records. The record test also chains
 * the helpers: Format builds a line, SplitFields cuts it and Parse reads the pieces. Expected
 * values are written out literally, so a change of format shows up here.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "protocol/ReplyText.h"
#include "protocol/RequestSignature.h"
#include "protocol/ServerTimeText.h"
#include "protocol/SignInError.h"
#include "protocol/UserRecordLine.h"
#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Protocol {
namespace {

TEST(ProtocolHelpers, Md5SumIsUpperCaseAndSignatureLowerCase) {
    EXPECT_EQ(kt_DataBaseUtils::Md5Sum(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(kt_DataBaseUtils::Md5Sum("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // The signature is MD5 of the subject followed by the secret, lower-cased.
    EXPECT_EQ(RequestSignature::Sign("ab", "c"), "900150983cd24fb0d6963f7d28e17f72");
    // No separator stands between subject and secret: "a" with "bc" hashes the same "abc" as "ab"
    // with "c" above, and so gives the same signature.
    EXPECT_TRUE(RequestSignature::Matches("900150983cd24fb0d6963f7d28e17f72", "a", "bc"));
    // The comparison is case-sensitive, so the upper-case output of Md5Sum does not pass as a
    // signature.
    EXPECT_FALSE(RequestSignature::Matches("900150983CD24FB0D6963F7D28E17F72", "a", "bc"));
    EXPECT_FALSE(RequestSignature::Matches("", "a", "bc"));
}

TEST(ProtocolHelpers, TimeFormatDropsWholeDays) {
    // Seconds are cut off, not rounded: 3599 stays at 59 minutes. 90060 is 86400 + 3660, so one
    // day is dropped and 01h:01m remains. Negative input counts as zero.
    const std::pair<double, const char*> cases[] = {{0, "00h:00m"},     {3599, "00h:59m"},
                                                    {3600, "01h:00m"},  {86400, "00h:00m"},
                                                    {90060, "01h:01m"}, {-5, "00h:00m"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(kt_DataBaseUtils::TimeFormat(seconds), text);
}

TEST(ProtocolHelpers, ToIntAcceptsOnlyWholeSignedIntegers) {
    // 2147483648 is one above the largest int and is refused, while the smallest int is accepted.
    // That one is written as a subtraction because 2147483648 itself does not fit in an int.
    const std::pair<const char*, std::optional<int>> cases[] = {{"42", 42},
                                                                {"-7", -7},
                                                                {"+3", 3},
                                                                {"", std::nullopt},
                                                                {"12a", std::nullopt},
                                                                {" 1", std::nullopt},
                                                                {"1.5", std::nullopt},
                                                                {"2147483648", std::nullopt},
                                                                {"-2147483648", -2147483647 - 1},
                                                                {"+", std::nullopt}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(kt_DataBaseUtils::TryParseInt(text), value) << text;
    std::string warning;
    // The result 0 could also come from a valid "0"; the warning text is what tells a failed parse
    // apart.
    EXPECT_EQ(kt_DataBaseUtils::ToInt("x1", &warning), 0);
    EXPECT_EQ(warning, "Can't parse this string: x1");
}

TEST(ProtocolHelpers, GenerateKeyUsesTheKeyAlphabet) {
    EXPECT_EQ(kt_DataBaseUtils::GenerateKey(0), "");
    EXPECT_EQ(kt_DataBaseUtils::GenerateKey(-3), "");
    const std::string key = kt_DataBaseUtils::GenerateKey(500);
    ASSERT_EQ(key.size(), 500u);
    for (char c : key)
        EXPECT_NE(kt_DataBaseUtils::kKeyAlphabet.find(c), std::string_view::npos);
    EXPECT_NE(kt_DataBaseUtils::GenerateKey(32), kt_DataBaseUtils::GenerateKey(32));
    // The loop above follows kKeyAlphabet whatever it holds; this names the excluded letters, so
    // adding one of them to the alphabet would very likely fail here.
    EXPECT_EQ(key.find_first_of("ijk"), std::string::npos);
}

TEST(ProtocolHelpers, ReplySplitting) {
    using V = std::vector<std::string>;
    // Empty fields are kept, so later fields hold their positions; even an empty text gives one
    // field.
    EXPECT_EQ(ReplyText::SplitFields("a|b||c"), (V{"a", "b", "", "c"}));
    EXPECT_EQ(ReplyText::SplitFields(""), (V{""}));
    // A carriage return before the newline is dropped and an inner blank line kept, but the final
    // newline adds no empty line.
    EXPECT_EQ(ReplyText::SplitLines("result\na|b\r\n\nc\n"), (V{"result", "a|b", "", "c"}));
    EXPECT_TRUE(ReplyText::Contains("xxsuccessyy", ReplyText::kSuccess));
}

TEST(ProtocolHelpers, FreeTextFieldsEscapeTheSeparatorsAndComeBackWhole) {
    struct Case {
        std::string text, escaped;
    };
    // The backslash is doubled as well, so a typed backslash followed by n does not come back as a
    // line break. UTF-8 bytes pass through unchanged.
    const Case cases[] = {
        {"plain text", "plain text"},
        {"a|b", "a\\pb"},
        {"line one\nline two\r\n", "line one\\nline two\\r\\n"},
        {"back\\slash \\n", "back\\\\slash \\\\n"},
        {"Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x8D\xAC", "Zo\xC3\xAB \xE2\x9C\x93 \xF0\x9F\x8D\xAC"},
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::string escaped = ReplyText::EscapeField(c.text);
        EXPECT_EQ(escaped, c.escaped);
        // A raw separator left in a field would make SplitFields or SplitLines cut the reply in
        // the wrong place.
        EXPECT_EQ(escaped.find_first_of("|\n\r"), std::string::npos) << escaped;
        EXPECT_EQ(ReplyText::UnescapeField(escaped), c.text);
    }
    // What no escaping makes is kept as it is.
    EXPECT_EQ(ReplyText::UnescapeField("\\x and \\"), "\\x and \\");
}

TEST(ProtocolHelpers, SignInErrorMessages) {
    EXPECT_EQ(SignInErrorText::Message("2"), "Password is incorrect!");
    EXPECT_EQ(SignInErrorText::Message("7"),
              "Your account is not active yet, verify your email to active.");
    // A number without a message and a text that is no number get different fallbacks, each
    // repeating the input.
    EXPECT_EQ(SignInErrorText::Message("12"), "Error code not define: 12");
    EXPECT_EQ(SignInErrorText::Message("oops"), "Unknown error: oops");
    EXPECT_EQ(SignInErrorText::Reply(SignInError::UserEmailMismatch), "9");
}

TEST(ProtocolHelpers, ServerTimeRoundTripsAndRejectsMalformedText) {
    using namespace std::chrono;
    const sys_seconds time = sys_days{2024y / February / 29} + 23h + 59min + 58s;
    EXPECT_EQ(ServerTimeText::Format(time), "2024-02-29 23:59:58");
    EXPECT_EQ(ServerTimeText::Parse("2024-02-29 23:59:58"), time);
    // Covers dates that do not exist, hour 24, a wrong separator, a missing leading zero, empty
    // text and a stray letter.
    for (const char* bad : {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
                            "2024-01-01T00:00:00", "2024-1-01 00:00:00", "", "2024-01-01 00:00:0x"})
        EXPECT_FALSE(ServerTimeText::Parse(bad).has_value()) << bad;
}

TEST(ProtocolHelpers, UserRecordLineRoundTrip) {
    // The numbers all differ, so a Parse that mixed up two of them would change the second Format.
    UserRecordLine line;
    line.loginName = "bob";
    line.nickName = "Bobby";
    line.kills = 1200;
    line.deaths = 7;
    line.score = -3;
    line.playTime = 80;
    line.userStatus = 2;
    line.id = 41;
    line.friends = "ann/cid";
    line.coins = 60;
    line.savedIp = "10.0.0.1";
    line.life = 4;
    line.checkMessage = 1;
    line.message = "hello";
    line.session = "abc123";
    const auto fields = ReplyText::SplitFields(line.Format());
    ASSERT_EQ(fields.size(), 16u);
    const auto parsed = UserRecordLine::Parse(fields);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Format(), line.Format());

    // Each rejected case starts from its own copy of the valid fields, so just one thing is wrong
    // at a time.
    auto shortLine = fields;
    shortLine.resize(14);
    EXPECT_FALSE(UserRecordLine::Parse(shortLine));
    auto badNumber = fields;
    badNumber[3] = "12x";
    EXPECT_FALSE(UserRecordLine::Parse(badNumber));
    auto noMarker = fields;
    noMarker[0] = "2";
    EXPECT_FALSE(UserRecordLine::Parse(noMarker));
}

}  // namespace
}  // namespace Toffola::Protocol
