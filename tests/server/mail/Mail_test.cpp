/*
 * Tests the mail of a sign-up against a small SMTP server that runs on its own thread inside the
 * test. The receiver listens before its constructor returns, so its address can go straight into
 * the test bed as the relay. After the sign-up, Transcript waits for the session to end and
 * returns what the client sent. A receiver that has already been destroyed supplies an address
 * where nobody answers.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "tests/server/support/AppTestBed.h"

namespace Toffola::Server::Testing {
namespace {

// A one-message SMTP receiver on a loopback port, just enough of the protocol for a client to
// hand over a mail. Reads are bounded by a socket timeout.
class SmtpReceiver {
  public:
    SmtpReceiver() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still 0, so the system picks a free one and getsockname reads
        // it back.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 1);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~SmtpReceiver() {
        // Wakes the thread if it still waits in accept because no client came; otherwise join
        // would hang. The socket is closed after join, so the thread does not use a descriptor
        // that is already gone.
        shutdown(listener_, SHUT_RDWR);
        thread_.join();
        close(listener_);
    }
    std::string Url() const { return "smtp://127.0.0.1:" + std::to_string(port_); }
    // Everything the client sent, once the session is over.
    std::string Transcript() {
        thread_.join();
        // The destructor joins without asking, and joining a thread twice throws, so an empty
        // thread takes the place of the finished one. The join above also makes the transcript
        // readable without a lock.
        thread_ = std::thread([] {});
        return transcript_;
    }

  private:
    void Serve() {
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        timeval bound{5, 0};
        setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        auto say = [&](const std::string& line) { (void)!write(client, line.data(), line.size()); };
        say("220 test ready\r\n");
        // Holds bytes not yet handled, since a read may end in the middle of a command or bring
        // several at once.
        std::string pending;
        bool inData = false;
        char buffer[4096];
        while (true) {
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            transcript_.append(buffer, static_cast<std::size_t>(n));
            pending.append(buffer, static_cast<std::size_t>(n));
            std::size_t end;
            bool quit = false;
            while (!quit) {
                if (inData) {
                    // A mail ends with a lone dot on a line. Until these 5 bytes arrive the text
                    // is left alone, so a line of the mail is not taken for a command.
                    if ((end = pending.find("\r\n.\r\n")) == std::string::npos) break;
                    pending.erase(0, end + 5);
                    inData = false;
                    say("250 queued\r\n");
                    continue;
                }
                if ((end = pending.find("\r\n")) == std::string::npos) break;
                // The first four letters decide: "MAIL FROM:<...>" gives "MAIL", which is neither
                // DATA nor QUIT and gets a plain 250.
                const std::string command = pending.substr(0, 4);
                pending.erase(0, end + 2);
                if (command == "DATA") {
                    inData = true;
                    say("354 go on\r\n");
                } else if (command == "QUIT") {
                    say("221 bye\r\n");
                    quit = true;
                } else {
                    say("250 ok\r\n");
                }
            }
            if (quit) break;
        }
        close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string transcript_;
};

// With a relay configured, the verification mail of a sign-up goes through it.
TEST(Mail, SignUpMailGoesThroughTheSmtpRelay) {
    SmtpReceiver relay;
    AppTestBed bed(Backend::Sqlite, {}, relay.Url());
    ASSERT_EQ(bed.SignUp("mailed", "pass-word1", "Mailed", true, "mailed@example.com"), "success");
    const std::string sent = relay.Transcript();
    EXPECT_NE(sent.find("MAIL FROM:<toffola@localhost>"), std::string::npos);
    EXPECT_NE(sent.find("RCPT TO:<mailed@example.com>"), std::string::npos);
    EXPECT_NE(sent.find("Subject: Verify your Toffola account\r\n"), std::string::npos);
    EXPECT_NE(sent.find("kt_Verify.php?key="), std::string::npos);
    // A mail handed to the relay must not land in the outbox as well.
    EXPECT_TRUE(bed.OutboxMails().empty());
}

TEST(Mail, UnreachableRelayFailsTheSignUpAndKeepsNoAccount) {
    std::string closed;
    {
        SmtpReceiver gone;  // nobody listens on its port once it is destroyed
        closed = gone.Url();
    }
    AppTestBed bed(Backend::Sqlite, {}, closed);
    EXPECT_EQ(bed.SignUp("unsent", "pass-word1", "Unsent", true, "unsent@example.com"), "6");
    // The account must not remain when its verification mail could not be sent, or the name would
    // stay taken by someone who cannot verify it.
    EXPECT_FALSE(bed.storage().FindByName("unsent"));
    // Without verification no mail is needed.
    EXPECT_EQ(bed.SignUp("plain", "pass-word1", "Plain"), "success");
}

}  // namespace
}  // namespace Toffola::Server::Testing
