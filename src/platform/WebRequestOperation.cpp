/*
 * Lets a routine wait for a web request; an operation without a request counts as finished, with
 * progress 1.
 */
#include "platform/WebRequestOperation.h"

#include "platform/WebClient.h"
#include "platform/WebRequest.h"

namespace Toffola::Platform {

bool WebRequestOperation::keepWaiting() {
    if (!request_) return false;
    // Pumped before the test, so a request that completes in this pump ends the wait at once.
    if (request_->client_) request_->client_->PumpOncePerFrame();
    return !request_->isDone();
}

bool WebRequestOperation::isDone() const {
    return !request_ || request_->isDone();
}

float WebRequestOperation::progress() const {
    return request_ ? request_->downloadProgress() : 1.0f;
}

}  // namespace Toffola::Platform
