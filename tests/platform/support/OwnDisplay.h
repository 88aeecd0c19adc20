#pragma once

#include <optional>
#include <string>

#include "tests/server/support/ChildProcess.h"

namespace Toffola::Testing {

// An X display of the test's own: a window test that clicks and drags must not share its display
// with the windows of tests running beside it, whose opening and closing move the display's one
// pointer (SDL reports the pointer entering a window as a move) and take the focus. When the
// process already has a display and Xvfb can be started, DISPLAY points at a new Xvfb for the
// object's life; otherwise the display given is kept. Construct it before any window opens and
// destroy it after the last one closed.
class OwnDisplay {
  public:
    OwnDisplay();
    ~OwnDisplay();
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    // The display's name (":N"), empty when the shared one is in use.
    const std::string& name() const { return name_; }

  private:
    std::optional<Server::Testing::ChildProcess> xvfb_;
    std::string name_;
    std::string shared_;
};

}  // namespace Toffola::Testing
