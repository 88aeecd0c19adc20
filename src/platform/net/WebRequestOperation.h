#pragma once

#include "platform/routines/CustomYieldInstruction.h"

namespace Toffola::Platform {

class WebRequest;

// What SendWebRequest returns: a routine co_awaits it and resumes in the first frame after the
// request is done (reply, HTTP error or transport failure). Valid while its request lives; the
// routine that sends a request owns both.
class WebRequestOperation : public CustomYieldInstruction {
  public:
    explicit WebRequestOperation(WebRequest* request) : request_(request) {}

    // True while the request is in flight. Pumps the request's client if nothing has pumped it
    // in this frame, so a reply arrives even where the client was not attached to the engine.
    bool keepWaiting() override;
    bool isDone() const;
    float progress() const;
    WebRequest* webRequest() const { return request_; }

  private:
    WebRequest* request_;
};

}  // namespace Toffola::Platform
