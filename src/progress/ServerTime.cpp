/*
 * Fetches the date from a time server and keeps it running locally from the moment of receipt.
 * Enabling the object or returning from a pause starts a fetch; the reply goes through Receive,
 * and Announce publishes it a frame later. `fetching_` guards against parallel requests, `known_`
 * records that some date was once read, and `dateReceived` tells listeners that the latest one is
 * ready.
 */
#include "progress/ServerTime.h"

#include <cmath>

#include "accounts/kt_PortalisDataBase.h"
#include "accounts/kt_Request.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/routines/YieldInstructions.h"

namespace Toffola::Scripts::Core {

void ServerTime::Awake() {
    THIS = this;
}

void ServerTime::OnEnable() {
    GetServerTime();
}

void ServerTime::OnDisable() {
    fetching_ = false;  // the routine ended with the object
}

void ServerTime::OnDestroy() {
    if (THIS == this) THIS = nullptr;
}

void ServerTime::OnApplicationPause(bool paused) {
    if (paused) return;
    // Marks the date as pending after a pause, while Current() goes on counting from the earlier
    // one.
    dateReceived = false;
    GetServerTime();
}

ServerTime::TimePoint ServerTime::Current() const {
    if (!known_) return serverTime;
    const float since = Platform::Time::realtimeSinceStartup() - receivedAt_;
    // Whole seconds are added, never negative ones: received at 100.0 and asked at 103.7, the
    // result is 3 s later.
    return serverTime +
           std::chrono::seconds(static_cast<long long>(std::floor(std::max(0.0f, since))));
}

std::string ServerTime::Url() const {
    if (!timeServerUrl.empty()) return timeServerUrl;
    const auto* settings = Accounts::kt_PortalisDataBase::Instance();
    return settings ? settings->PhpHostPath + "gettime.php" : std::string();
}

void ServerTime::GetServerTime() {
    // One fetch at a time: a second ask while one is on its way is answered by it.
    if (fetching_ || !isActiveAndEnabled() || !fetches) return;
    if (!TestDate.empty()) {
        // A test date takes the same path as a real reply, without any request.
        Receive(TestDate);
        return;
    }
    if (Url().empty()) {
        Platform::Log::Warning("Server time: no time server is set; the time is not known");
        return;
    }
    StartCoroutine(FetchRoutine());
}

bool ServerTime::Receive(const std::string& reply) {
    const auto parsed = ParseDate(reply);
    // An unreadable reply changes nothing, so an earlier date stays in use.
    if (!parsed) {
        Platform::Log::Warning("Server time: the reply is not a date (" +
                               std::to_string(reply.size()) + " characters); the time is " +
                               (dateReceived ? "still " + Text() : std::string("not known")));
        return false;
    }
    serverTime = *parsed;
    known_ = true;
    receivedAt_ = Platform::Time::realtimeSinceStartup();
    StartCoroutine(Announce());
    return true;
}

Platform::Routine ServerTime::Announce() {
    // With a test date Receive runs inside OnEnable; waiting a frame gives other objects time to
    // subscribe.
    co_await Platform::NextFrame{};
    // Set before the event, because handlers such as the daily-reward check return early without
    // it.
    dateReceived = true;
    OnDateReceived.Invoke();
}

Platform::Routine ServerTime::FetchRoutine() {
    fetching_ = true;
    Accounts::kt_Request request(Url());
    co_await request;
    // Cleared before the failure test, so a failed request does not block the next attempt.
    fetching_ = false;
    if (request.failed()) {
        Platform::Log::Warning("Server time: no reply from the time server: " + request.error());
        co_return;
    }
    Receive(request.text());
}

}  // namespace Toffola::Scripts::Core
