#pragma once

#include <string>

#include "platform/core/CallbackList.h"
#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"

namespace Toffola::Platform {

class Text;

// A one-line text input. Typed text (UTF-8) is filtered by `contentType`, cut at
// `characterLimit` characters (0: no limit), shown in `textComponent` (as '*' per character for
// a password) and reported by `onValueChanged`; `placeholder` shows while it is empty. Return
// or losing focus raises `onEndEdit`. Ctrl+V pastes the clipboard's first line. The event
// system focuses a field when it is pressed and feeds it the keyboard.
class InputField : public Selectable {
  public:
    enum class ContentType { Standard, Password, IntegerNumber, EmailAddress, Alphanumeric };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    char asteriskChar = '*';
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    CallbackList<const std::string&> onValueChanged;
    CallbackList<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text (limits and filters apply) and raises onValueChanged when it changes.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    // Text as if typed at the end: filters and the limit apply.
    void Type(const std::string& utf8);
    void Backspace();
    // What the label shows: the text, or its mask.
    std::string DisplayText() const;
    bool isFocused() const { return focused_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class EventSystem;
    void SetFocused(bool focused);
    std::string Filter(const std::string& utf8) const;
    void Changed(const std::string& before);
    void Show() const;

    std::string text_;
    bool focused_ = false;
};

}  // namespace Toffola::Platform
