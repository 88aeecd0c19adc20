/*
 * Runs a real HttpServer with a certificate made on the spot and talks to it through a blocking
 * Boost.Asio TLS client. The certificate files have to be written before Start, which is where an
 * unreadable one is reported. The client sends two requests over one connection, and a plain HTTP
 * client then tries the same port.
 */
#include "server/http/HttpServer.h"

#include "tests/server/support/FrontTestClient.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <unistd.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>

#include <sys/socket.h>
#include <sys/time.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace Toffola::Server {
namespace {

namespace net = boost::asio;

class FixedApplication : public IApplication {
  public:
    HttpReply Handle(const HttpRequest& request) override {
        return {200, "text/plain", "secure " + std::string(request.path)};
    }
};

// A throw-away self-signed certificate for 127.0.0.1, written as PEM files.
struct SelfSignedCertificate {
    std::filesystem::path cert, key;

    // Builds the certificate in memory, signs it and writes both files, so the paths are ready for
    // the server configuration once the constructor returns.
    explicit SelfSignedCertificate(const std::filesystem::path& dir)
        : cert(dir / "cert.pem"), key(dir / "key.pem") {
        std::filesystem::create_directories(dir);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"),
                                                                 EVP_PKEY_free);
        std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
        ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
        // Valid from an hour before now to an hour after, so a certificate made this very second
        // is already in force.
        X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x509.get()), 3600);
        X509_set_pubkey(x509.get(), pkey.get());
        X509_NAME* name = X509_get_subject_name(x509.get());
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same, which makes it self-signed. This has to be set before
        // X509_sign, because the signature covers the names, the dates and the key.
        X509_set_issuer_name(x509.get(), name);
        X509_sign(x509.get(), pkey.get(), EVP_sha256());
        FILE* f = std::fopen(key.c_str(), "w");
        // No cipher is given, so the key is written unencrypted and can be loaded without a
        // passphrase.
        PEM_write_PrivateKey(f, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
        std::fclose(f);
        f = std::fopen(cert.c_str(), "w");
        PEM_write_X509(f, x509.get());
        std::fclose(f);
    }
};

TEST(HttpServerTlsTest, ServesHttpsWithTheConfiguredCertificate) {
    // One folder per process: the same test may run at once in another build.
    const SelfSignedCertificate certificate(std::filesystem::path(::testing::TempDir()) /
                                            ("toffola-front-tls-" + std::to_string(::getpid())));
    ServerConfig config;
    config.port = 0;
    config.tlsCert = certificate.cert;
    config.tlsKey = certificate.key;
    FixedApplication app;
    HttpServer server(config, app);
    server.Start();

    net::io_context io;
    net::ssl::context tls(net::ssl::context::tls_client);
    // No trust store vouches for a self-signed certificate, so the client skips that check and the
    // test covers the handshake and the exchange.
    tls.set_verify_mode(net::ssl::verify_none);
    net::ssl::stream<net::ip::tcp::socket> stream(io, tls);
    stream.next_layer().connect({net::ip::make_address("127.0.0.1"), server.Port()});
    timeval bound{5, 0};  // every blocking step below ends within this
    ::setsockopt(stream.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &bound,
                 sizeof bound);
    stream.handshake(net::ssl::stream_base::client);
    for (int i = 0; i < 2; ++i) {  // keep-alive over TLS too
        net::write(
            stream,
            net::buffer(std::string("GET /kt_Init.php HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")));
        std::string reply;
        boost::system::error_code ec;
        // One read may return part of a reply, so reading goes on until the body text, which comes
        // last, has arrived. Waiting for the end of the stream would not do, as the connection
        // stays open for the second round.
        while (reply.find("secure /kt_Init.php") == std::string::npos && !ec) {
            char chunk[1024];
            reply.append(chunk, stream.read_some(net::buffer(chunk), ec));
        }
        // A search limited to position 0 succeeds only if the reply begins with the status line.
        EXPECT_EQ(reply.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << reply;
        EXPECT_FALSE(ec) << ec.message();
    }

    // Plain HTTP on the TLS port is dropped, and the server goes on.
    Testing::FrontTestClient plain(server.Port());
    ASSERT_TRUE(plain.Send("GET /kt_Init.php HTTP/1.1\r\n\r\n"));
    EXPECT_FALSE(plain.ReadReply());
}

TEST(HttpServerTlsTest, UnreadableCertificateIsReportedAtStart) {
    ServerConfig config;
    config.port = 0;
    config.tlsCert = "/nonexistent/cert.pem";
    config.tlsKey = "/nonexistent/key.pem";
    FixedApplication app;
    HttpServer server(config, app);
    EXPECT_THROW(server.Start(), std::runtime_error);
}

}  // namespace
}  // namespace Toffola::Server
