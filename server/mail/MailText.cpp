/*
 * Builds the complete mail text that both the outbox and the SMTP mailer pass on, with the
 * caller's time as a UTC date.
 */
#include "server/mail/MailText.h"

#include <ctime>

namespace Toffola::Server {

std::string MailText::Render(const MailMessage& message, const std::string& from, long long now) {
    char date[64];
    const std::time_t seconds = static_cast<std::time_t>(now);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    std::strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", &utc);
    std::string text = "From: " + from + "\r\nTo: " + message.to +
                       "\r\nSubject: " + message.subject + "\r\nDate: " + date +
                       "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\n"
                       "Content-Transfer-Encoding: 8bit\r\n\r\n";
    // Dropping each CR and writing CRLF for each LF makes "a\nb" and "a\r\nb" come out alike,
    // without doubled CRs.
    for (char c : message.body) {
        if (c == '\n')
            text += "\r\n";
        else if (c != '\r')
            text.push_back(c);
    }
    text += "\r\n";
    return text;
}

}  // namespace Toffola::Server
