/*
 * Exercises text entry at two levels: direct calls on the field check filtering, limits, masking
 * and change reports, while injected pointer and key input goes through engine frames to check
 * focus, pasting and the end of editing. The fixture places one field on the headless canvas and
 * collects what its two events report, so tests can compare the number and order of notifications
 * as well as the final text.
 */
#include <gtest/gtest.h>

#include "platform/core/KeyCode.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "tests/platform/support/UiFixture.h"

namespace Toffola::Platform {
namespace {

using Testing::UiFixture;
using Type = InputField::ContentType;

class InputFieldTest : public UiFixture {
  protected:
    InputFieldTest() {
        field = UIBuilder::CreateInputField("Name", canvas, nullptr, "Your name");
        UIBuilder::Place(field, {0.5f, 0.5f}, {400, 64});
        field->onValueChanged.Add([this](const std::string& v) { changes.push_back(v); });
        field->onEndEdit.Add([this](const std::string& v) { ended.push_back(v); });
    }
    InputField* field;
    std::vector<std::string> changes, ended;
};

// A limit of 0 means no limit. The text is the value the field keeps and shown is what its text
// component displays; they differ only for the password case.
struct TypingCase {
    Type type;
    int limit;
    std::string typed;
    std::string text;
    std::string shown;
};

class InputFieldTyping : public InputFieldTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(InputFieldTyping, FiltersLimitsAndMasks) {
    const TypingCase& c = GetParam();
    field->contentType = c.type;
    field->characterLimit = c.limit;
    field->Type(c.typed);
    EXPECT_EQ(field->text(), c.text);
    EXPECT_EQ(field->textComponent->text, c.shown);
}

// The password has six characters in seven bytes and shows six asterisks, so masking counts
// characters. In "-12a3-" only the leading minus survives the integer filter. Tabs and line breaks
// are dropped even from standard content.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFieldTyping,
    ::testing::Values(TypingCase{Type::Standard, 0, "Mario Rossi", "Mario Rossi", "Mario Rossi"},
                      TypingCase{Type::Standard, 5, "Mario Rossi", "Mario", "Mario"},
                      // The limit counts characters, not bytes, and never splits one.
                      TypingCase{Type::Standard, 3, "caff\xC3\xA8!", "caf", "caf"},
                      TypingCase{Type::Standard, 5, "caff\xC3\xA8!", "caff\xC3\xA8",
                                 "caff\xC3\xA8"},
                      TypingCase{Type::Password, 0, "s3cr\xC3\xA8t", "s3cr\xC3\xA8t", "******"},
                      TypingCase{Type::Standard, 0, "a\tb\nc", "abc", "abc"},
                      TypingCase{Type::IntegerNumber, 0, "-12a3-", "-123", "-123"},
                      TypingCase{Type::EmailAddress, 0, "me @x.it", "me@x.it", "me@x.it"},
                      TypingCase{Type::Alphanumeric, 0, "ab_1 \xC3\xA8", "ab1", "ab1"}));

TEST_F(InputFieldTest, ReportsChangesOnlyWhenTheTextChanges) {
    field->characterLimit = 2;
    field->Type("ab");
    field->Type("c");  // over the limit: nothing changes
    // Setting the text it already has must not be reported either, so only the first Type and the
    // Backspace leave entries.
    field->SetText("ab");
    field->Backspace();
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a"}));
    EXPECT_TRUE(field->placeholder->enabled() == false);
    field->Backspace();
    field->Backspace();  // empty: nothing to remove
    EXPECT_EQ(changes.back(), "");
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_TRUE(field->placeholder->enabled());
}

// The euro sign takes three bytes in UTF-8, and removing just the last would leave a broken
// sequence behind.
TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacter) {
    field->Type("a\xE2\x82\xAC");  // a€
    field->Backspace();
    EXPECT_EQ(field->text(), "a");
}

TEST_F(InputFieldTest, AFocusedFieldTakesTypedTextKeysAndPaste) {
    Click(field);
    ASSERT_TRUE(field->isFocused());
    Input::InjectText("Lu");
    engine.RunFrame();
    Input::InjectText("igi");
    // Text and key arrive in the same frame, and the text is applied first: "Lu" plus "igi" less
    // one character is "Luig". The other order would give "Ligi".
    Input::InjectKeyPress(KeyCode::Backspace);
    engine.RunFrame();
    EXPECT_EQ(field->text(), "Luig");
    // The paste stops at the line break, so only "gi" is added to "Luig".
    EventSystem::current()->SetClipboardText("gi\nsecond line");
    // Control is held down across the frame in which V is pressed, then let go so that the later
    // keys arrive without it.
    Input::InjectKey(KeyCode::LeftControl, true);
    Input::InjectKeyPress(KeyCode::V);
    engine.RunFrame();
    Input::InjectKey(KeyCode::LeftControl, false);
    engine.RunFrame();
    EXPECT_EQ(field->text(), "Luiggi");
    Input::InjectKeyPress(KeyCode::Return);
    engine.RunFrame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Luiggi"}));
    Input::InjectText("x");
    engine.RunFrame();
    EXPECT_EQ(field->text(), "Luiggi") << "no typing once focus is gone";
}

TEST_F(InputFieldTest, PressingElsewhereEndsEditing) {
    Click(field);
    // A point near the screen's corner, far from the centred field. Losing focus this way reports
    // the end of editing once, even though nothing was typed.
    Click(Vector2{5, 5});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended.size(), 1u);
}

}  // namespace
}  // namespace Toffola::Platform
