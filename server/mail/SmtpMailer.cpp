/*
 * Sends one mail per call over a fresh libcurl handle: Send renders the text, and libcurl pulls it
 * through ReadBody while curl_easy_perform blocks. No state is kept between calls.
 */
#include "server/mail/SmtpMailer.h"

#include <curl/curl.h>

#include <cstring>

#include "server/mail/MailText.h"

namespace Toffola::Server {

namespace {
struct Upload {
    const std::string* text;
    std::size_t offset = 0;
};

// Copies at most size * count bytes and moves the offset on; once all is sent it returns 0, which
// tells libcurl the upload is over.
std::size_t ReadBody(char* buffer, std::size_t size, std::size_t count, void* user) {
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->text->size() - upload->offset;
    const std::size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->text->data() + upload->offset, n);
    upload->offset += n;
    return n;
}
}  // namespace

SmtpMailer::SmtpMailer(std::string url, std::string from, const IClock& clock)
    : url_(std::move(url)), from_(std::move(from)), clock_(clock) {}

bool SmtpMailer::Send(const MailMessage& message) {
    CURL* curl = curl_easy_init();
    if (!curl) return false;
    const std::string text = MailText::Render(message, from_, clock_.Now());
    Upload upload{&text};
    const std::string from = "<" + from_ + ">";
    const std::string to = "<" + message.to + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    // libcurl keeps only this pointer, so `upload` and `text` must outlive curl_easy_perform.
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Seconds for the whole transfer, which bounds how long Send can block.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK;
}

}  // namespace Toffola::Server
