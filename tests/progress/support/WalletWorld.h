#pragma once

#include <optional>
#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Text.h"
#include "progress/InitScript.h"
#include "progress/LIFESAddCounter.h"
#include "progress/ServerTime.h"
#include "protocol/ServerTimeText.h"
#include "tests/accounts/support/AccountWorld.h"

namespace Toffola::Testing {

// The wallet with its server time and life timer label in a headless world on the virtual
// clock: a guest's record on a scratch device unless a record is signed in. The server time is
// the time server's reply at `serverUrl`, or, with `date`, that date as the time server's answer.
class WalletWorld : public AccountWorld {
  public:
    // A URL where nothing answers (no server time).
    static constexpr const char* kNowhere = "http://127.0.0.1:9/";

    explicit WalletWorld(const std::string& serverUrl = kNowhere) : AccountWorld(serverUrl) {}

    // Builds the wallet (InitScript), ServerTime and the life timer label.
    void Build(std::optional<std::string> date = std::nullopt);
    // A new answer of the time server.
    void Answer(const std::string& date);

    static std::string At(const std::string& date, int plusSeconds);

    Scripts::Core::InitScript* wallet() const { return wallet_.Get(); }
    Scripts::Core::ServerTime* time() const { return time_.Get(); }
    Scripts::Core::LIFESAddCounter* timer() const { return timer_.Get(); }
    Platform::Text* label() const { return label_.Get(); }

  private:
    Platform::Ref<Scripts::Core::InitScript> wallet_;
    Platform::Ref<Scripts::Core::ServerTime> time_;
    Platform::Ref<Scripts::Core::LIFESAddCounter> timer_;
    Platform::Ref<Platform::Text> label_;
};

}  // namespace Toffola::Testing
