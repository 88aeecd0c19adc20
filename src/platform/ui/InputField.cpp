/*
 * Holds a UTF-8 string and pushes it to a label and a hint. Type and SetText both rebuild the
 * whole text through the filter and the limit, refresh the label, and raise the change event only
 * if the result differs from before. Focus is switched by the event system; it decides whether the
 * caret and the hint show, and losing it raises the end-edit event.
 */
#include "platform/ui/InputField.h"

#include <cctype>

#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace Toffola::Platform {

namespace {

// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte accented letter
// counts as one.
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool EmailChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~.@").find(static_cast<char>(c)) !=
               std::string_view::npos;
}

}  // namespace

// Walks whole sequences, so a multi-byte character is kept or dropped as one; the length is
// clipped to what is left when the input ends mid-character.
std::string InputField::Filter(const std::string& utf8) const {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = std::min(SequenceLength(lead), utf8.size() - i);
        bool keep = false;
        switch (contentType) {
            case ContentType::Standard:
            case ContentType::Password:
                keep = lead >= 0x20 && lead != 0x7F;
                break;
            case ContentType::IntegerNumber:
                // A minus is accepted only as the first character. The test needs text_ to be
                // empty, which is why SetTextWithoutNotify clears it before filtering.
                keep = std::isdigit(lead) || (lead == '-' && text_.empty() && out.empty());
                break;
            case ContentType::Alphanumeric:
                keep = len == 1 && std::isalnum(lead);
                break;
            case ContentType::EmailAddress:
                keep = len == 1 && EmailChar(lead);
                break;
        }
        if (keep) out.append(utf8, i, len);
        i += len;
    }
    return out;
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_.clear();
    std::string filtered = Filter(value);
    for (std::size_t i = 0; i < filtered.size();) {
        std::size_t len = SequenceLength(static_cast<unsigned char>(filtered[i]));
        if (characterLimit > 0 && CodePoints(text_) >= static_cast<std::size_t>(characterLimit))
            break;
        text_.append(filtered, i, len);
        i += len;
    }
    Show();
}

void InputField::SetText(const std::string& value) {
    std::string before = text_;
    SetTextWithoutNotify(value);
    Changed(before);
}

void InputField::Type(const std::string& utf8) {
    if (!IsInteractable()) return;
    std::string before = text_;
    SetTextWithoutNotify(text_ + utf8);
    Changed(before);
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) return;
    std::string before = text_;
    // Steps back over continuation bytes to the lead byte, so one press removes a whole character.
    std::size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80)
        --end;
    text_.erase(end);
    Show();
    Changed(before);
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return text_;
    return std::string(CodePoints(text_), asteriskChar);
}

void InputField::Changed(const std::string& before) {
    if (text_ != before) onValueChanged.Call(text_);
}

void InputField::SetFocused(bool focused) {
    // Without this test a repeated loss of focus would raise onEndEdit again.
    if (focused_ == focused) return;
    focused_ = focused;
    Show();
    if (!focused) onEndEdit.Call(text_);
}

void InputField::Show() const {
    if (Text* label = textComponent.Get()) {
        label->text = DisplayText();
        label->showCaret = focused_;
    }
    if (Text* hint = placeholder.Get()) hint->SetEnabled(text_.empty() && !focused_);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    // Gives up the keyboard focus first, before the base class leaves the draw system.
    if (EventSystem* events = EventSystem::current();
        events != nullptr && events->focused() == this)
        events->SetFocus(nullptr);
    Selectable::OnDisable();
}

}  // namespace Toffola::Platform
