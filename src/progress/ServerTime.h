#pragma once

#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Event.h"
#include "protocol/ServerTimeText.h"

namespace Toffola::Scripts::Core {

// The date and time of the time server ("gettime.php"), so that the life timer and the daily
// reward do not follow the device clock. The time is not advanced between fetches.
class ServerTime : public Platform::Behaviour {
  public:
    using TimePoint = Protocol::ServerTimeText::TimePoint;

    static inline ServerTime* THIS = nullptr;
    // Raised one frame after each successful fetch.
    static inline Platform::Event<> OnDateReceived;

    TimePoint serverTime{};
    bool dateReceived = false;
    // Scene setting: the time server's address; empty: "gettime.php" next to the backend's
    // scripts (the settings record's host path).
    std::string timeServerUrl;
    std::string TestDate;
    // Scene setting: off, nothing is fetched (the time stays unknown unless received).
    bool fetches = true;

    // Starts a new fetch.
    void GetServerTime();
    // Takes a reply's text as the fetched time: false (logged, nothing changes) when it does
    // not parse.
    bool Receive(const std::string& reply);

    // The text form the game stores dates in, and its reading; the default (zero) date's text
    // stands for "no date".
    static std::string DateText(TimePoint time) { return Protocol::ServerTimeText::Format(time); }
    static std::string DefaultDateText() { return DateText(TimePoint{}); }
    static std::optional<TimePoint> ParseDate(const std::string& text) {
        return Protocol::ServerTimeText::Parse(text);
    }
    // Empty or the default date's text.
    static bool IsUnset(const std::string& text) {
        return text.empty() || text == DefaultDateText();
    }
    // The server's time now: the fetched time advanced by the real seconds since it came (the
    // fetched time alone stands still between fetches).
    TimePoint Current() const;
    std::string Text() const { return DateText(Current()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // A resume asks anew: the time known before the pause is old.
    void OnApplicationPause(bool paused) override;

  private:
    Platform::Routine FetchRoutine();
    Platform::Routine Announce();
    std::string Url() const;
    bool fetching_ = false;
    bool known_ = false;    // a time was fetched (or set) once
    float receivedAt_ = 0;  // real seconds since start-up when serverTime came
};

}  // namespace Toffola::Scripts::Core
