#pragma once

#include <string>

#include "server/mail/IMailer.h"

namespace Toffola::Server {

// The RFC 5322 text of a message: headers, a blank line, the body with CRLF line ends.
class MailText {
  public:
    static std::string Render(const MailMessage& message, const std::string& from, long long now);
};

}  // namespace Toffola::Server
