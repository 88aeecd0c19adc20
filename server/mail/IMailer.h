#pragma once

#include <string>

namespace Toffola::Server {

struct MailMessage {
    std::string to;  // one address, already checked to hold no line breaks
    std::string subject;
    std::string body;  // plain text
};

// Sends mail: through an SMTP relay, or into an outbox folder when none is configured.
class IMailer {
  public:
    virtual ~IMailer() = default;
    // False when the mail could not be handed over.
    virtual bool Send(const MailMessage& message) = 0;
};

}  // namespace Toffola::Server
