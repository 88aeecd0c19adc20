#pragma once

#include <atomic>
#include <filesystem>
#include <string>

#include "server/app/IClock.h"
#include "server/mail/IMailer.h"

namespace Toffola::Server {

// Writes every message as a .eml file into a folder (written to a temporary name, then renamed,
// so a reader never sees half a mail).
class OutboxMailer : public IMailer {
  public:
    OutboxMailer(std::filesystem::path folder, std::string from, const IClock& clock);
    bool Send(const MailMessage& message) override;

  private:
    std::filesystem::path folder_;
    std::string from_;
    const IClock& clock_;
    std::atomic<unsigned long long> sequence_{0};
};

}  // namespace Toffola::Server
