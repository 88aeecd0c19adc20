#pragma once

#include <stdexcept>

namespace Toffola::Platform {

// Thrown on dereferencing a Ref whose object no longer exists. The frame loop catches it like
// any error of a hook or routine: it is logged and that hook call or routine ends.
class MissingReferenceException : public std::logic_error {
  public:
    MissingReferenceException()
        : std::logic_error("The object you are trying to access no longer exists") {}
};

}  // namespace Toffola::Platform
