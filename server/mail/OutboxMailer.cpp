#include "server/mail/OutboxMailer.h"

#include <sodium.h>

#include <cstdio>
#include <fstream>

#include "server/mail/MailText.h"

namespace Toffola::Server {

OutboxMailer::OutboxMailer(std::filesystem::path folder, std::string from, const IClock& clock)
    : folder_(std::move(folder)), from_(std::move(from)), clock_(clock) {}

bool OutboxMailer::Send(const MailMessage& message) {
    std::error_code error;
    // Mails hold verification and reset keys: the folder and its files are the owner's only.
    if (std::filesystem::create_directories(folder_, error))
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, error);
    const long long now = clock_.Now();
    // Names sort in the order the mails were written.
    char name[64];
    std::snprintf(name, sizeof name, "%012lld-%08llu-%08x", now, ++sequence_,
                  static_cast<unsigned>(randombytes_random()));
    const auto temporary = folder_ / (std::string(name) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary);
        std::filesystem::permissions(
            temporary, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
            error);
        out << MailText::Render(message, from_, now);
        if (!out.flush()) return false;
    }
    std::filesystem::rename(temporary, folder_ / (std::string(name) + ".eml"), error);
    return !error;
}

}  // namespace Toffola::Server
