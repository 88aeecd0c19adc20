/*
 * Checks the static file handler first by direct calls and then through a running HttpServer over
 * a real connection. The fixture writes a new folder tree for each of its tests, and the handler
 * works on that tree, so a test can change a file or its time on disk and look at the next reply.
 * Path resolution comes first, since a refused path has no content to encode or cache; encoding,
 * cache validators and the split between files and scripts follow. In the server tests Start must
 * come before Port, because port 0 leaves the choice of port to the system.
 */
#include "server/http/StaticFiles.h"

#include "server/http/HttpServer.h"
#include "tests/server/support/FrontTestClient.h"
#include "tests/server/support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <memory>

namespace Toffola::Server {
namespace {

namespace fs = std::filesystem;
using Testing::FrontTestClient;
using Testing::TempFolder;

// Makes the parent folders first, since an ofstream does not create them. The temporary stream
// closes at the end of the statement, so the text is on disk before the caller reads the file or
// sets its time. An existing file is replaced.
void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Unpacks a gzip body in one call and returns a marker text on failure, so a bad body shows up as
// a readable mismatch. The output is limited to 1 MiB (1 << 20 bytes); a longer text would not
// reach the end of the stream and would come back as "<not gzip>".
std::string Gunzip(const std::string& data) {
    z_stream stream{};
    // 15 is the largest window in bits, and adding 16 makes zlib demand a gzip header and trailer,
    // so a body in bare zlib or deflate format does not pass.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return "<inflate failed>";
    std::string out(1 << 20, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes really produced; otherwise the result would carry zero padding
    // and equal no expected text.
    out.resize(stream.total_out);
    inflateEnd(&stream);
    return result == Z_STREAM_END ? out : "<not gzip>";
}

// Compares names with regard to case and gives an empty string for an absent header, so a
// comparison with "" checks that the header was not sent.
std::string Header(const HttpReply& reply, const std::string& name) {
    for (const auto& [key, value] : reply.headers)
        if (key == name) return value;
    return {};
}

// A web root with a page, a script, a hashed module, a picture, folders with and without an
// index, symbolic links in and out, a hidden file, and the server's data directory inside it.
class StaticFilesTest : public ::testing::Test {
  protected:
    StaticFilesTest() {
        // Runs of one character compress very well, which the size check relies on: the page has 6
        // + 4000 + 7 = 4013 bytes and its compressed form must stay below 401.
        WriteFile(web() / "index.html", "<html>" + std::string(4000, 'p') + "</html>");
        WriteFile(web() / "js" / "app.js", "let a = 1;\n" + std::string(3000, ';'));
        WriteFile(web() / "game.0123abcd.wasm", std::string(5000, '\x01'));
        WriteFile(web() / "art.png", "\x89PNG not really");
        WriteFile(web() / "empty" / "readme.txt", "no index here");
        WriteFile(web() / "levels" / "index.html", "levels page");
        WriteFile(web() / ".secret", "hidden");
        WriteFile(web() / "data" / "toffola.sqlite", "database");
        WriteFile(web() / "kt_Login.php", "a file named like a script");
        WriteFile(web() / "name with space.txt", "spaced");
        WriteFile(outside() / "passwd", "outside");
        // The request path of such a link looks harmless, so refusing it takes a look at where the
        // link leads.
        fs::create_symlink(outside() / "passwd", web() / "link-out");
        fs::create_directory_symlink(outside(), web() / "dir-out");
        fs::create_symlink(web() / "art.png", web() / "link-in.png");
    }
    // The two folders are siblings, so "../outside/passwd" seen from the root names a file that
    // exists. A refusal is then due to the path and not to a missing file.
    fs::path web() const { return folder_.path() / "web"; }
    fs::path outside() const { return folder_.path() / "outside"; }
    StaticFiles Files() const { return StaticFiles(web(), {web() / "data"}); }

    TempFolder folder_;
};

TEST_F(StaticFilesTest, ResolvesOnlyFilesInsideTheRootAndOutsideThePrivatePaths) {
    const StaticFiles files = Files();
    struct Case {
        const char* path;
        const char* file;  // relative to the root; nullptr: refused
    };
    // Many of the refused forms would reach a real file if they were simply decoded or normalised:
    // "/js/../index.html" ends at index.html and "/js%2fapp.js" at js/app.js. They must be refused
    // for their form, even when the target lies inside the root. The last two rows show that a
    // path has to begin with a slash.
    const Case cases[] = {
        {"/", "index.html"},
        {"/index.html", "index.html"},
        {"/js/app.js", "js/app.js"},
        {"/%6As/app.js", "js/app.js"},  // an escape of an ordinary letter is that letter
        {"/name%20with%20space.txt", "name with space.txt"},
        {"/levels/", "levels/index.html"},
        {"/levels", "levels/index.html"},
        {"/link-in.png", "art.png"},
        {"/empty/", nullptr},  // a folder without an index is never listed
        {"/missing.js", nullptr},
        {"/../outside/passwd", nullptr},
        {"/js/../index.html", nullptr},
        {"/%2e%2e/outside/passwd", nullptr},
        {"/%2E%2E%2Foutside%2Fpasswd", nullptr},
        {"/js%2fapp.js", nullptr},
        {"/js%5capp.js", nullptr},
        {"/js\\app.js", nullptr},
        {"/index.html%00.png", nullptr},
        {"/.secret", nullptr},
        {"/./index.html", nullptr},
        {"//index.html", nullptr},
        {"/link-out", nullptr},
        {"/dir-out/passwd", nullptr},
        {"/data/toffola.sqlite", nullptr},
        {"/data/", nullptr},
        {"/%zz", nullptr},
        {"index.html", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto resolved = files.Resolve(c.path);
        if (c.file) {
            ASSERT_TRUE(resolved) << c.path;
            // The expected path has its links resolved, so "/link-in.png" must come back as the
            // path of art.png and not as that of the link.
            EXPECT_EQ(*resolved, fs::canonical(web() / c.file)) << c.path;
        } else {
            // The message is evaluated only when the check fails, so an empty result is not
            // dereferenced here.
            EXPECT_FALSE(resolved) << c.path << " gave " << resolved->string();
        }
    }
}

// The constructor itself rejects a bad root: one equal to a private path, one lying below a
// private path, a plain file, or a folder that does not exist.
TEST_F(StaticFilesTest, RefusesARootInsideAPrivatePathOrNotAFolder) {
    EXPECT_THROW(StaticFiles(web() / "data", {web() / "data"}), std::runtime_error);
    EXPECT_THROW(StaticFiles(web(), {web()}), std::runtime_error);
    EXPECT_THROW(StaticFiles(web(), {folder_.path()}), std::runtime_error);
    EXPECT_THROW(StaticFiles(web() / "index.html", {}), std::runtime_error);
    EXPECT_THROW(StaticFiles(folder_.path() / "nowhere", {}), std::runtime_error);
    // A private path may be missing at this point, and an empty entry does not block the root.
    EXPECT_NO_THROW(StaticFiles(web(), {folder_.path() / "not-made-yet", {}}));
}

TEST(StaticFilesNames, ContentTypesByExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html; charset=UTF-8"},
        {"toffola.js", "text/javascript; charset=UTF-8"},
        {"toffola.wasm", "application/wasm"},
        {"page.css", "text/css; charset=UTF-8"},
        {"icon.png", "image/png"},
        {"DejaVuSans.ttf", "font/ttf"},
        {"manifest.json", "application/json"},
        {"SHOUT.HTML", "text/html; charset=UTF-8"},
        {"archive.tar", "application/octet-stream"},
        {"no-extension", "application/octet-stream"},
    };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(StaticFiles::ContentType(name), type) << name;
}

TEST(StaticFilesNames, AcceptEncodingAndHashedNames) {
    // A quality of zero refuses gzip however it is written, and "*" speaks for gzip only where
    // gzip has no entry of its own.
    const std::pair<const char*, bool> encodings[] = {
        {"gzip", true},
        {"gzip, deflate, br", true},
        {"br;q=1.0, GZIP;q=0.5", true},
        {"*", true},
        {"", false},
        {"br", false},
        {"gzip;q=0", false},
        {"gzip;q=0.000", false},
        {"*;q=0", false},
        {"*, gzip;q=0", false},  // the explicit entry wins
        {"gzipped", false},
    };
    for (const auto& [value, accepted] : encodings)
        EXPECT_EQ(StaticFiles::AcceptsGzip(value), accepted) << value;

    // A hash is a whole part between dots, neither first nor last, with at least 8 hex digits in
    // either case. "deadbeef" has 8 and counts, "0123abcg" has 8 characters but g is no hex digit.
    const std::pair<const char*, bool> names[] = {
        {"toffola.0123abcd.wasm", true},
        {"toffola.0123ABCDEF99.js", true},
        {"a.b.deadbeef.js", true},
        {"toffola.wasm", false},
        {"toffola.0123abc.wasm", false},  // 7 digits
        {"toffola.0123abcg.js", false},
        {"0123abcdef.js", false},  // the name itself, not a hash part
        {"index.html", false},
    };
    for (const auto& [name, hashed] : names)
        EXPECT_EQ(StaticFiles::IsHashedName(name), hashed) << name;
}

TEST_F(StaticFilesTest, CompressesForClientsThatAcceptGzipAndPrefersAFreshPrecompressedCopy) {
    const StaticFiles files = Files();
    const std::string page = "<html>" + std::string(4000, 'p') + "</html>";

    const HttpReply plain = files.Serve("/", {});
    EXPECT_EQ(plain.status, 200);
    EXPECT_EQ(plain.body, page);
    EXPECT_EQ(plain.contentType, "text/html; charset=UTF-8");
    EXPECT_EQ(Header(plain, "Content-Encoding"), "");
    // The uncompressed reply carries this too; otherwise a shared cache could hand one encoding to
    // a client that asked for the other.
    EXPECT_EQ(Header(plain, "Vary"), "Accept-Encoding");

    const HttpReply zipped = files.Serve("/", {{"accept-encoding", "gzip, br"}});
    EXPECT_EQ(Header(zipped, "Content-Encoding"), "gzip");
    EXPECT_LT(zipped.body.size(), page.size() / 10);
    EXPECT_EQ(Gunzip(zipped.body), page);
    // A strong tag stands for exact bytes, so the two encodings need different tags, or a client
    // could be told that the wrong copy is still current.
    EXPECT_NE(Header(zipped, "ETag"), Header(plain, "ETag"));

    // A picture is not compressed again; a file of another type is when a copy is beside it.
    const HttpReply png = files.Serve("/art.png", {{"accept-encoding", "gzip"}});
    EXPECT_EQ(png.contentType, "image/png");
    EXPECT_EQ(Header(png, "Content-Encoding"), "");
    EXPECT_EQ(png.body, "\x89PNG not really");
    WriteFile(web() / "game.data", std::string(3000, 'd'));
    WriteFile(web() / "game.data.gz", "packed data");
    // Equal times are the boundary case: the copy still counts as fresh. Its text is not gzip at
    // all, so finding it in the reply shows that it was passed on unopened.
    fs::last_write_time(web() / "game.data.gz", fs::last_write_time(web() / "game.data"));
    const HttpReply data = files.Serve("/game.data", {{"accept-encoding", "gzip"}});
    EXPECT_EQ(data.contentType, "application/octet-stream");
    EXPECT_EQ(Header(data, "Content-Encoding"), "gzip");
    EXPECT_EQ(data.body, "packed data");

    // A precompressed copy beside the file is sent as it is, while it is not older than it.
    const fs::path script = web() / "js" / "app.js";
    const std::string marker = "precompressed copy";
    WriteFile(web() / "js" / "app.js.gz", marker);
    const auto when = fs::last_write_time(script);
    fs::last_write_time(web() / "js" / "app.js.gz", when + std::chrono::seconds(1));
    EXPECT_EQ(files.Serve("/js/app.js", {{"accept-encoding", "gzip"}}).body, marker);
    fs::last_write_time(web() / "js" / "app.js.gz", when - std::chrono::seconds(10));
    // The first handler has already answered this path, so a new one is used, which has to decide
    // from the file times alone.
    const StaticFiles fresh = Files();
    const HttpReply recompressed = fresh.Serve("/js/app.js", {{"accept-encoding", "gzip"}});
    EXPECT_EQ(Gunzip(recompressed.body), "let a = 1;\n" + std::string(3000, ';'));
}

TEST_F(StaticFilesTest, CacheHeadersAndConditionalRequests) {
    const StaticFiles files = Files();
    const HttpReply first = files.Serve("/index.html", {});
    const std::string etag = Header(first, "ETag");
    const std::string modified = Header(first, "Last-Modified");
    // The cases below build their request headers from these two values, so the test stops here if
    // either is unusable.
    ASSERT_FALSE(etag.empty());
    ASSERT_TRUE(modified.ends_with(" GMT")) << modified;
    EXPECT_EQ(Header(first, "Cache-Control"), "no-cache");
    // A name with a hash changes when its content does, so the reply may be kept for 365 * 24 * 60
    // * 60 = 31536000 seconds, while index.html must be revalidated on each use.
    EXPECT_EQ(Header(files.Serve("/game.0123abcd.wasm", {}), "Cache-Control"),
              "public, max-age=31536000, immutable");

    struct Case {
        const char* name;
        std::map<std::string, std::string> headers;
        int status;
    };
    // A tag header decides alone when present: "x" does not match, so the reply is 200 although
    // the date by itself would give 304. A date that cannot be read is ignored. In the last row
    // the client accepts gzip, so its plain tag is compared with that of the compressed copy and
    // fails.
    const Case cases[] = {
        {"same tag", {{"if-none-match", etag}}, 304},
        {"tag in a list", {{"if-none-match", "\"other\", " + etag}}, 304},
        {"weak form of the tag", {{"if-none-match", "W/" + etag}}, 304},
        {"any tag", {{"if-none-match", "*"}}, 304},
        {"other tag", {{"if-none-match", "\"other\""}}, 200},
        {"the tag wins over the date",
         {{"if-none-match", "\"x\""}, {"if-modified-since", modified}},
         200},
        {"not modified since", {{"if-modified-since", modified}}, 304},
        {"modified since", {{"if-modified-since", "Thu, 01 Jan 1970 00:00:00 GMT"}}, 200},
        {"unreadable date", {{"if-modified-since", "yesterday"}}, 200},
        {"plain tag against the compressed copy",
         {{"if-none-match", etag}, {"accept-encoding", "gzip"}},
         200},
    };
    for (const auto& c : cases) {
        const HttpReply reply = files.Serve("/index.html", c.headers);
        EXPECT_EQ(reply.status, c.status) << c.name;
        EXPECT_EQ(reply.body.empty(), c.status == 304) << c.name;
    }

    // A changed file is served anew with a new tag, also from the same (caching) instance.
    WriteFile(web() / "index.html", "changed");
    // Writes within a test can fall into the same second, the finest step of an HTTP date. Setting
    // the time 5 seconds past that of app.js makes the change visible to both validators.
    fs::last_write_time(web() / "index.html",
                        fs::last_write_time(web() / "js" / "app.js") + std::chrono::seconds(5));
    const HttpReply changed = files.Serve("/index.html", {{"if-none-match", etag}});
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(changed.body, "changed");
    EXPECT_NE(Header(changed, "ETag"), etag);
}

// The front hands the web root every GET that is not a script's; scripts stay the application's.
class ScriptOnly : public IApplication {
  public:
    HttpReply Handle(const HttpRequest& request) override {
        // Echoing the path lets a test tell a reply of the application from the content of a file.
        return {200, "text/plain", "script " + std::string(request.path)};
    }
};

TEST_F(StaticFilesTest, TheFrontServesTheRootBesideTheScripts) {
    ServerConfig config;
    config.port = 0;
    config.threads = 1;
    config.webRoot = web();
    // The data folder lies inside the web root here, so the 404 for its database below shows that
    // the server keeps it private.
    config.dataDir = web() / "data";
    ScriptOnly app;
    HttpServer server(config, app);
    server.Start();
    FrontTestClient client(server.Port());

    // The query plays no part in finding the file, so this is answered with index.html.
    auto page = client.Request("GET", "/?from=phone", {}, "Accept-Encoding: gzip\r\n");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->headers["content-encoding"], "gzip");
    EXPECT_EQ(page->headers["cache-control"], "no-cache");
    EXPECT_EQ(page->headers["x-content-type-options"], "nosniff");
    EXPECT_EQ(Gunzip(page->body), "<html>" + std::string(4000, 'p') + "</html>");

    // The tag came with the compressed page, so the request must accept gzip again; without that
    // it would be compared with the tag of the plain page.
    auto again =
        client.Request("GET", "/", {},
                       "If-None-Match: " + page->headers["etag"] + "\r\nAccept-Encoding: gzip\r\n");
    ASSERT_TRUE(again);  // a 304 without a length leaves the connection usable
    EXPECT_EQ(again->status, 304);
    EXPECT_EQ(again->body, "");
    EXPECT_EQ(again->headers.count("content-length"), 0u);

    // The root holds a file of this name with other text, so the reply shows that the application
    // goes first for scripts.
    auto script = client.Request("GET", "/kt_Login.php");
    ASSERT_TRUE(script);
    EXPECT_EQ(script->body, "script /kt_Login.php");

    const std::pair<const char*, int> refused[] = {
        {"/data/toffola.sqlite", 404},
        {"/%2e%2e/outside/passwd", 404},
        {"/link-out", 404},
        {"/empty/", 404},
    };
    for (const auto& [path, status] : refused) {
        auto reply = client.Request("GET", path);
        ASSERT_TRUE(reply) << path;
        EXPECT_EQ(reply->status, status) << path;
        EXPECT_EQ(reply->body, "Not Found") << path;
    }
    // The file exists, yet a POST gets neither its content nor an answer from the application.
    auto posted = client.Request("POST", "/index.html", "a=1");
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->status, 404);
}

TEST_F(StaticFilesTest, HeadRequestsGetTheHeadersOfGetAndTheSettingsFileIsNeverCached) {
    // The file lies outside the web root under another name and is reached by the one fixed path
    // /toffola-settings.json.
    const fs::path settings = outside() / "PortalisSettings.json";
    WriteFile(settings, R"({"SecretKey": "fresh"})");
    ServerConfig config;
    config.port = 0;
    config.threads = 1;
    config.webRoot = web();
    config.webSettings = settings;
    config.dataDir = web() / "data";
    ScriptOnly app;
    HttpServer server(config, app);
    server.Start();
    FrontTestClient client(server.Port());

    for (const char* path : {"/", "/game.0123abcd.wasm", "/toffola-settings.json"}) {
        auto got = client.Request("GET", path, {}, "Accept-Encoding: gzip\r\n");
        auto head = client.Request("HEAD", path, {}, "Accept-Encoding: gzip\r\n");
        ASSERT_TRUE(got && head) << path;  // the connection stays in step: no body after HEAD
        EXPECT_EQ(head->status, 200) << path;
        EXPECT_EQ(head->body, "") << path;
        // The length is that of the body GET sent, compressed where gzip was used, although HEAD
        // sends none.
        EXPECT_EQ(head->headers, got->headers) << path;
        EXPECT_EQ(head->headers["content-length"], std::to_string(got->body.size())) << path;
    }
    auto read = client.Request("GET", "/toffola-settings.json");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->body, R"({"SecretKey": "fresh"})");
    EXPECT_EQ(read->headers["cache-control"], "no-store");
    EXPECT_EQ(read->headers.count("etag"), 0u);
    EXPECT_EQ(read->headers.count("last-modified"), 0u);
    WriteFile(settings, R"({"SecretKey": "changed"})");  // read afresh, not kept
    EXPECT_EQ(client.Request("GET", "/toffola-settings.json")->body, R"({"SecretKey": "changed"})");
    // The file is looked up on each request, so removing it takes effect without a restart.
    fs::remove(settings);
    EXPECT_EQ(client.Request("GET", "/toffola-settings.json")->status, 404);

    auto missing = client.Request("HEAD", "/no-such-file");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    auto scriptHead = client.Request("HEAD", "/kt_Login.php");  // scripts answer GET and POST only
    ASSERT_TRUE(scriptHead);
    // The application would answer any method with 200, so this status comes from the server in
    // front of it.
    EXPECT_EQ(scriptHead->status, 405);
}

}  // namespace
}  // namespace Toffola::Server
