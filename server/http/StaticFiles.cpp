/*
 * Turns a raw request path into a reply. Serve passes the path to Resolve, which decodes and
 * checks it and gives back a canonical file; Load then finds that file's Entry in the cache or
 * builds it from disk; Serve last picks the gzip or plain form and answers 200 or 304. The cache
 * map and its byte count are the only state that changes after construction, and both are touched
 * only under mutex_. Entries are shared and constant, so a reply in progress keeps its entry alive
 * even when another thread empties the cache.
 */
#include "server/http/StaticFiles.h"

#include "server/http/FormDecoder.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Toffola::Server {

namespace fs = std::filesystem;

namespace {

// Files above this are not kept in memory between requests (the page's largest file, the
// WebAssembly module, is a few MB); the cache as a whole is bounded too.
constexpr std::size_t kMaxCachedFile = 32u << 20;
constexpr std::size_t kMaxCachedTotal = 96u << 20;
// Load refuses larger files, which Serve answers with 404, because a body is held in memory whole.
// The limit also keeps the sizes cast to uInt in Gzip far below 4 GiB.
constexpr std::size_t kMaxFile = 256u << 20;

// Size and nanosecond time together tell whether a cached entry is still current; the whole
// seconds serve the HTTP dates, which carry no fraction.
struct FileStamp {
    std::uintmax_t size = 0;
    long long mtimeNs = 0;
    std::time_t mtimeSeconds = 0;
};

// None for a missing file and for anything but a regular file, such as a folder or a device. stat
// follows symbolic links, so the stamp is that of the target.
std::optional<FileStamp> Stamp(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return FileStamp{
        static_cast<std::uintmax_t>(info.st_size),
        static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec,
        info.st_mtim.tv_sec};
}

// An empty file gives an empty string, which callers must keep apart from none, the answer for a
// file that cannot be opened.
std::optional<std::string> ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

// An empty result means compression failed; Load then leaves gzipBody empty and the file goes out
// plain.
std::string Gzip(const std::string& data) {
    z_stream stream{};
    // 15 + 16: a gzip wrapper rather than zlib's.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        return {};
    // deflateBound gives the worst case for this stream's settings, so a single deflate call with
    // Z_FINISH has room to complete and no output loop is needed.
    std::string out(deflateBound(&stream, data.size()), '\0');
    // zlib's input pointer is not const by default, but deflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// Prefixes are compared because a type may carry a charset after it. PNG images are left out,
// being compressed already.
bool Compressible(const std::string& contentType) {
    return contentType.starts_with("text/") || contentType.starts_with("application/javascript") ||
           contentType.starts_with("application/json") ||
           contentType.starts_with("application/wasm") || contentType.starts_with("font/") ||
           contentType.starts_with("image/svg");
}

// For example, 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(std::time_t seconds) {
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t length =
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return std::string(text, length);
}

// The IMF-fixdate form browsers send ("Sun, 06 Nov 1994 08:49:37 GMT"); none for anything else.
std::optional<std::time_t> ParseHttpDate(const std::string& text) {
    std::tm parts{};
    const char* end = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &parts);
    // strptime stops after the pattern, so text left over behind "GMT" has to be refused here.
    if (!end || *end != '\0') return std::nullopt;
    // timegm reads the parts as UTC; mktime would shift them by the server's time zone.
    return timegm(&parts);
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Whether an If-None-Match list names `etag` (weak comparison, as for GET) or is "*".
bool MatchesEtag(std::string_view list, std::string_view etag) {
    // Walks the list comma by comma: W/"a-1", "b-2" is compared as "a-1" and then "b-2". Splitting
    // at commas is enough because the tags made in Load hold none. An empty item, as after a
    // trailing comma, matches nothing.
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto comma = list.find(',', start);
        std::string item = Trim(list.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (item == "*") return true;
        if (item.starts_with("W/")) item.erase(0, 2);
        if (item == etag) return true;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return false;
}

// True for an empty text as well, so the caller has to check the length itself.
bool IsHex(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// Compares whole path components, so /srv/web2 is not within /srv/web, while a folder is within
// itself. The test is purely textual: both paths must be canonical already, or a link or ".."
// would mislead it.
bool IsWithin(const fs::path& path, const fs::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

// The lookup is exact, so `name` must be in lower case like the map's keys. A missing header and
// an empty one look the same to the caller.
std::string Header(const std::map<std::string, std::string>& headers, const std::string& name) {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

HttpReply NotFound() {
    return {404, "text/plain", "Not Found"};
}

}  // namespace

// Filled by Load and not changed once it is in the cache, which lets threads read it without the
// lock. The etag belongs to the plain body; Serve derives the gzip one from it.
struct StaticFiles::Entry {
    FileStamp stamp;
    std::string contentType;
    std::string body;
    std::string gzipBody;  // empty: sent as it is
    std::string etag;
};

StaticFiles::StaticFiles(const fs::path& root, const std::vector<fs::path>& privatePaths,
                         fs::path settingsFile)
    : settings_(std::move(settingsFile)) {
    std::error_code ec;
    // Links are resolved once here, since Resolve compares canonical files with root_ component by
    // component.
    root_ = fs::canonical(root, ec);
    if (ec || !fs::is_directory(root_))
        throw std::runtime_error("--web-root " + root.string() + " is not a folder");
    for (const auto& path : privatePaths) {
        if (path.empty()) continue;
        // A private path that does not exist yet may be made later: keep its absolute form.
        fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
        if (ec) continue;
        // Only a root inside a private path is an error, as every file in it would be refused. The
        // reverse, a private path inside the root, is allowed and filtered per request by
        // IsPrivate.
        if (IsWithin(root_, resolved))
            throw std::runtime_error("--web-root " + root.string() +
                                     " lies in the server's private folder " + path.string());
        private_.push_back(std::move(resolved));
    }
}

bool StaticFiles::IsPrivate(const fs::path& canonical) const {
    return std::any_of(private_.begin(), private_.end(),
                       [&](const fs::path& hidden) { return IsWithin(canonical, hidden); });
}

std::optional<fs::path> StaticFiles::Resolve(std::string_view rawPath) const {
    if (rawPath.empty() || rawPath.front() != '/') return std::nullopt;
    // Escapes that would turn into a separator, or NUL, are refused before decoding: decoded,
    // they could change which folder a name is looked up in.
    std::string lower(rawPath);
    // Lower case first, so that "%2F" is caught as well as "%2f".
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (const char* bad : {"%2f", "%5c", "%00"})
        if (lower.find(bad) != std::string::npos) return std::nullopt;
    const auto decoded = FormDecoder::PercentDecode(rawPath, false);
    if (!decoded || decoded->find('\0') != std::string::npos ||
        decoded->find('\\') != std::string::npos)
        return std::nullopt;

    // Adds one checked part at a time: for "/img/a.png" the slash found at 4 ends "img", and the
    // next part starts at 5. "/" has a single empty part, which leaves the root itself, and a
    // trailing slash adds nothing.
    fs::path file = root_;
    std::size_t start = 1;
    while (start <= decoded->size()) {
        const auto slash = decoded->find('/', start);
        const std::string part =
            decoded->substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part.empty()) {
            if (slash != std::string::npos) return std::nullopt;  // "//"
        } else {
            if (part.front() == '.') return std::nullopt;  // "..", ".", hidden files
            file /= part;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }

    std::error_code ec;
    fs::path real = fs::canonical(file, ec);  // follows every symbolic link
    if (ec) return std::nullopt;
    // index.html may be a link of its own, so it is made canonical again before the checks below.
    // A folder without one sets ec and is refused.
    if (fs::is_directory(real, ec)) real = fs::canonical(real / "index.html", ec);
    // These checks must come after the links are followed: a name that looks harmless under the
    // root may point elsewhere.
    if (ec || !IsWithin(real, root_) || IsPrivate(real) || !fs::is_regular_file(real, ec))
        return std::nullopt;
    return real;
}

std::shared_ptr<const StaticFiles::Entry> StaticFiles::Load(const fs::path& file) const {
    // Taken before the file is read: if the file changes meanwhile, the entry carries the older
    // stamp, and the next request sees a difference and loads it again.
    const auto stamp = Stamp(file);
    if (!stamp || stamp->size > kMaxFile) return nullptr;
    {
        // The lock covers only the lookup, so reading and compressing do not hold up other
        // requests. Two threads may therefore build the same entry at once; the later one replaces
        // the earlier.
        std::lock_guard lock(mutex_);
        const auto found = cache_.find(file);
        if (found != cache_.end() && found->second->stamp.size == stamp->size &&
            found->second->stamp.mtimeNs == stamp->mtimeNs)
            return found->second;
    }
    auto body = ReadWhole(file);
    if (!body) return nullptr;
    auto entry = std::make_shared<Entry>();
    entry->stamp = *stamp;
    entry->contentType = ContentType(file);
    entry->body = std::move(*body);
    // Size and time in hex, inside the quotes an ETag needs: 4096 bytes with mtimeNs 255 give
    // "1000-ff".
    char etag[64];
    std::snprintf(etag, sizeof etag, "\"%jx-%llx\"", stamp->size,
                  static_cast<unsigned long long>(stamp->mtimeNs));
    entry->etag = etag;
    // A precompressed copy beside the file wins when it is at least as new as the file, whatever
    // the file's type (whoever made it judged it worth compressing); otherwise text-like types
    // are compressed here once.
    fs::path gz = file;
    // += appends to the name itself, app.js becoming app.js.gz; /= would look for a file beneath
    // app.js.
    gz += ".gz";
    const auto gzStamp = Stamp(gz);
    std::error_code ec;
    // The copy may be a link too, so it has to pass the same root and private checks as the file.
    const fs::path gzReal = fs::canonical(gz, ec);
    if (gzStamp && gzStamp->mtimeNs >= stamp->mtimeNs && !ec && IsWithin(gzReal, root_) &&
        !IsPrivate(gzReal)) {
        if (auto text = ReadWhole(gzReal)) entry->gzipBody = std::move(*text);
    }
    if (entry->gzipBody.empty() && Compressible(entry->contentType))
        entry->gzipBody = Gzip(entry->body);
    // Very small or already packed files can grow, since the gzip wrapper alone takes 18 bytes;
    // those are sent plain.
    if (entry->gzipBody.size() >= entry->body.size()) entry->gzipBody.clear();
    const std::size_t bytes = entry->body.size() + entry->gzipBody.size();
    // A larger entry is still returned, but built anew for each request.
    if (bytes <= kMaxCachedFile) {
        std::lock_guard lock(mutex_);
        auto& slot = cache_[file];
        // A filled slot holds an outdated entry for this file; its bytes leave the count before
        // the new ones are added.
        if (slot) cachedBytes_ -= slot->body.size() + slot->gzipBody.size();
        if (cachedBytes_ + bytes > kMaxCachedTotal) {
            cache_.clear();  // simple and rare: the page has a handful of files
            cachedBytes_ = 0;
        }
        // Looked up again because clear() destroys what `slot` refers to. With 90 MiB cached, a
        // new 10 MiB entry passes the 96 MiB limit, so the cache is emptied and ends at 10 MiB.
        cache_[file] = entry;
        cachedBytes_ += bytes;
    }
    return entry;
}

HttpReply StaticFiles::Serve(std::string_view rawPath,
                             const std::map<std::string, std::string>& headers) const {
    // Compared before decoding and ahead of Resolve, so the settings file need not lie inside the
    // root.
    if (!settings_.empty() && rawPath == kSettingsPath) {
        // It carries the shared secret: no copy in any cache, no validators to keep one by.
        auto text = ReadWhole(settings_);
        if (!text) return NotFound();
        HttpReply reply{200, "application/json", std::move(*text)};
        reply.headers = {{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}};
        return reply;
    }
    const auto file = Resolve(rawPath);
    if (!file) return NotFound();
    const auto entry = Load(*file);
    if (!entry) return NotFound();

    const bool gzip = !entry->gzipBody.empty() && AcceptsGzip(Header(headers, "accept-encoding"));
    // The compressed and the plain reply are different representations: each its own tag.
    const std::string etag =
        gzip ? entry->etag.substr(0, entry->etag.size() - 1) + "-gz\"" : entry->etag;
    HttpReply reply{200, entry->contentType, {}};
    // A hashed name may be kept for a year (31536000 seconds), as new content should come under a
    // new name. "no-cache" lets others be stored but asked about each time, which the 304 answer
    // makes cheap.
    reply.headers = {
        {"ETag", etag},
        {"Last-Modified", HttpDate(entry->stamp.mtimeSeconds)},
        {"Cache-Control", IsHashedName(file->filename().string())
                              ? "public, max-age=31536000, immutable"
                              : "no-cache"},
        {"X-Content-Type-Options", "nosniff"},
    };
    // Sent with the plain form too, so that a shared cache does not hand one client's form to
    // another that cannot use it.
    if (!entry->gzipBody.empty()) reply.headers.emplace_back("Vary", "Accept-Encoding");

    const std::string ifNoneMatch = Header(headers, "if-none-match");
    bool notModified = false;
    // If-None-Match takes precedence: the date is consulted only when there is no tag list, even
    // if the tags do not match.
    if (!ifNoneMatch.empty()) {
        notModified = MatchesEtag(ifNoneMatch, etag);
    } else if (const auto since = ParseHttpDate(Header(headers, "if-modified-since"))) {
        // Compared in whole seconds: a file changed at 12:00:00.7 was announced as 12:00:00, and
        // that date coming back must count as current.
        notModified = entry->stamp.mtimeSeconds <= *since;
    }
    if (notModified) {
        // The validators and cache headers stay on the 304; only the body is left empty.
        reply.status = 304;
        return reply;
    }
    if (gzip) {
        reply.headers.emplace_back("Content-Encoding", "gzip");
        reply.body = entry->gzipBody;
    } else {
        reply.body = entry->body;
    }
    return reply;
}

std::string StaticFiles::ContentType(const fs::path& file) {
    static const std::map<std::string, std::string, std::less<>> types = {
        {".html", "text/html; charset=UTF-8"},
        {".htm", "text/html; charset=UTF-8"},
        {".js", "text/javascript; charset=UTF-8"},
        {".mjs", "text/javascript; charset=UTF-8"},
        {".css", "text/css; charset=UTF-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".ttf", "font/ttf"},
        {".txt", "text/plain; charset=UTF-8"},
        {".webmanifest", "application/manifest+json"},
    };
    // Only the last extension counts, in any case: "game.3f2a9c1b.WASM" is looked up as ".wasm".
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const auto found = types.find(extension);
    return found == types.end() ? "application/octet-stream" : found->second;
}

bool StaticFiles::AcceptsGzip(std::string_view acceptEncoding) {
    // An explicit "gzip" entry decides; otherwise "*" does.
    std::optional<double> gzip, any;
    std::size_t start = 0;
    while (start < acceptEncoding.size()) {
        const auto comma = acceptEncoding.find(',', start);
        const std::string_view item = acceptEncoding.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto semicolon = item.find(';');
        std::string name = Trim(item.substr(0, semicolon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        double q = 1;
        if (semicolon != std::string_view::npos) {
            const std::string param = Trim(item.substr(semicolon + 1));
            if (param.starts_with("q=") || param.starts_with("Q=")) {
                char* end = nullptr;
                q = std::strtod(param.c_str() + 2, &end);
                // A "q=" without a number counts as 0, a refusal.
                if (end == param.c_str() + 2) q = 0;
            }
        }
        if (name == "gzip" || name == "x-gzip") gzip = q;
        if (name == "*") any = q;
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // "gzip;q=0, *" is refused because gzip's own entry outranks the star, "br, *;q=0.1" is
    // accepted, and an empty header names neither and is refused.
    return gzip ? *gzip > 0 : any && *any > 0;
}

bool StaticFiles::IsHashedName(std::string_view fileName) {
    // "name.HASH.ext": the parts between the first and the last dot.
    const auto first = fileName.find('.');
    const auto last = fileName.rfind('.');
    if (first == std::string_view::npos || first == last) return false;
    // In "game.3f2a9c1b.wasm" the dots are at 4 and 13, which leaves the 8 characters between
    // them. With a single dot there is no middle part, and the name was turned down above.
    std::string_view middle = fileName.substr(first + 1, last - first - 1);
    while (!middle.empty()) {
        const auto dot = middle.find('.');
        const std::string_view part = middle.substr(0, dot);
        // Digits alone count as hex, so a file named like "list.20240131.txt" must not change
        // under the same name.
        if (part.size() >= 8 && IsHex(part)) return true;
        if (dot == std::string_view::npos) break;
        middle.remove_prefix(dot + 1);
    }
    return false;
}

}  // namespace Toffola::Server
