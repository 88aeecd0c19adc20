/*
 * Pins down the markup parser through tables: each markup string is parsed with a white base
 * colour and size 20, and the resulting runs must match exactly in text, boldness, colour and
 * size. Separate tests cover colour values on their own and the removal of tags, which must agree
 * with the parser on what counts as a tag.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichText.h"

namespace Toffola::Platform {
namespace {

const Color kBase = Color::white();
// The expected colour for both the name "red" and the hex form "#FF0000", so the two spellings
// must give equal values.
const Color kRed = Color::FromBytes(255, 0, 0);

struct ParseCase {
    const char* markup;
    std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, SplitsIntoStyledRuns) {
    EXPECT_EQ(RichText::Parse(GetParam().markup, kBase, 20), GetParam().runs) << GetParam().markup;
}

// A percentage is taken of the base size, so 150% of 20 gives 30. A tag with an unknown name, a
// bad value or no matching opening stays in the text, and it does not split the run around it.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", {{"plain", false, kBase, 20}}},
        ParseCase{
            "a <b>bold</b> word",
            {{"a ", false, kBase, 20}, {"bold", true, kBase, 20}, {" word", false, kBase, 20}}},
        ParseCase{"<color=red>R</color>", {{"R", false, kRed, 20}}},
        ParseCase{"<color=\"#FF0000\">R</color>", {{"R", false, kRed, 20}}},
        ParseCase{"<size=40>big</size>small",
                  {{"big", false, kBase, 40}, {"small", false, kBase, 20}}},
        ParseCase{"<size=150%>x</size>", {{"x", false, kBase, 30}}},
        // Nested tags restore the outer style when they close.
        ParseCase{"<b>a<color=red>b</color>c</b>",
                  {{"a", true, kBase, 20}, {"b", true, kRed, 20}, {"c", true, kBase, 20}}},
        // Closing an outer tag closes the tags opened inside it too.
        ParseCase{"<b>a<size=30>b</b>c",
                  {{"a", true, kBase, 20}, {"b", true, kBase, 30}, {"c", false, kBase, 20}}},
        // What is not markup shows as written.
        ParseCase{"<i>x</i>", {{"<i>x</i>", false, kBase, 20}}},
        ParseCase{"1 < 2 > 0", {{"1 < 2 > 0", false, kBase, 20}}},
        ParseCase{"</b>x", {{"</b>x", false, kBase, 20}}},
        ParseCase{"<color=nope>x</color>", {{"<color=nope>x</color>", false, kBase, 20}}},
        ParseCase{"<size=0>x", {{"<size=0>x", false, kBase, 20}}},
        ParseCase{"open <b", {{"open <b", false, kBase, 20}}},
        // A tag left open runs to the end; empty runs are dropped.
        ParseCase{"<b><color=red></color>x", {{"x", true, kBase, 20}}}, ParseCase{"", {}}));

TEST(RichTextColor, ReadsNamesAndHexForms) {
    struct Case {
        const char* value;
        bool ok;
        Color expected;
    };
    // Names ignore case. Three digits are each doubled, so "#0f0" equals "#00ff00", and eight
    // digits carry alpha last, where 80 is 128. Five digits, non-hex digits and an empty value are
    // rejected.
    const Case cases[] = {
        {"white", true, Color::white()},
        {"YELLOW", true, Color::FromBytes(255, 255, 0)},
        {"#0f0", true, Color::FromBytes(0, 255, 0)},
        {"#00ff0080", true, Color::FromBytes(0, 255, 0, 128)},
        {"#12345", false, {}},
        {"#zzzzzz", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        Color out;
        EXPECT_EQ(RichText::ParseColor(c.value, out), c.ok) << c.value;
        // The output colour is compared only on success; nothing is required of it after a
        // failure.
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.value;
        }
    }
}

TEST(RichTextStrip, RemovesOnlyRecognisedTags) {
    // The italic tag is not recognised, so it stays, just as it does when parsed.
    EXPECT_EQ(RichText::Strip("<b>Level</b> <color=#fff>3</color> <i>!</i>"), "Level 3 <i>!</i>");
}

}  // namespace
}  // namespace Toffola::Platform
