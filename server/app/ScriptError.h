#pragma once

#include <stdexcept>

namespace Toffola::Server {

// Why a script refused a request. Thrown by the request helpers and turned into the script's
// own error reply by the application; nothing has been changed when it is thrown.
class ScriptError : public std::runtime_error {
  public:
    enum class Kind {
        BadRequest,    // a field is missing, not a number, out of range or not valid text
        BadSignature,  // "hash" is missing or does not match
        NoSession,     // no live session of the account the request names
        NotPermitted,  // not a live staff session, or not the account's own data
        NotFound,      // the account or item the request names does not exist
        Busy,          // no room to take the work now (the password hash queue is full)
    };
    ScriptError(Kind kind, const char* what) : std::runtime_error(what), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

}  // namespace Toffola::Server
