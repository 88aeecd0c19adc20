#pragma once

#include <string>
#include <string_view>

#include "protocol/kt_DataBaseUtils.h"

namespace Toffola::Accounts {

// The account code's helpers: the protocol's (MD5 digest, time format, integer parsing, keys),
// plus the client's logging integer parse, the request signature and scene loading.
class kt_DataBaseUtils : public Protocol::kt_DataBaseUtils {
  public:
    // The integer value of `str`; when it does not parse, logs "Can't parse this string: " + str
    // as a warning and returns 0.
    static int ToInt(std::string_view str);
    // The request signature ("hash") over `subject` with the settings' shared secret: lower-case
    // MD5 hexadecimal. Empty when there are no settings.
    static std::string Signature(std::string_view subject);
    static void LoadLevel(const std::string& scene);
    static void LoadLevel(int buildIndex);
};

}  // namespace Toffola::Accounts
