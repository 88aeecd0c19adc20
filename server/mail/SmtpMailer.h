#pragma once

#include <string>

#include "server/app/IClock.h"
#include "server/mail/IMailer.h"

namespace Toffola::Server {

// Hands every message to an SMTP relay through libcurl ("smtp://host:25", "smtps://...";
// credentials, when needed, in the URL's user part).
class SmtpMailer : public IMailer {
  public:
    SmtpMailer(std::string url, std::string from, const IClock& clock);
    bool Send(const MailMessage& message) override;

  private:
    std::string url_;
    std::string from_;
    const IClock& clock_;
};

}  // namespace Toffola::Server
