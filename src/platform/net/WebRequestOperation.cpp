/*
 * Lets a routine wait on a request; an operation without one counts as done, with progress 1.
 */
#include "platform/net/WebRequestOperation.h"

#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"

namespace Toffola::Platform {

bool WebRequestOperation::keepWaiting() {
    if (!request_) return false;
    if (request_->client_) request_->client_->PumpOncePerFrame();
    // Read after the pump, which may just have completed the request.
    return !request_->isDone();
}

bool WebRequestOperation::isDone() const {
    return !request_ || request_->isDone();
}

float WebRequestOperation::progress() const {
    return request_ ? request_->downloadProgress() : 1.0f;
}

}  // namespace Toffola::Platform
