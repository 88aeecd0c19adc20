#pragma once

#include "server/http/HttpReply.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Toffola::Server {

// The files of one folder (the web client's page) for GET requests: content types by
// extension, gzip when the client accepts it (a fresh "NAME.gz" beside the file, else compressed
// once and kept), ETag and Last-Modified with 304 answers, "immutable" for names carrying a
// content hash ("game.3f2a9c1b.wasm"). A folder is answered by its index.html, never listed.
// Paths that step out of the folder ("..", a symbolic link leading out, an encoded '/' or '\',
// NUL, a hidden name) and anything in a private path (the data directory, the key files) get
// 404. A settings file given apart from the folder (the local set-up's address and shared secret
// for the page) is answered at kSettingsPath, read afresh each time and never cached. Thread-safe.
class StaticFiles {
  public:
    // Throws std::runtime_error when `root` is not a folder or lies inside (or is) one of
    // `privatePaths`; private paths that do not exist are fine.
    StaticFiles(const std::filesystem::path& root,
                const std::vector<std::filesystem::path>& privatePaths,
                std::filesystem::path settingsFile = {});

    static constexpr std::string_view kSettingsPath = "/toffola-settings.json";

    // `rawPath`: the request target's path as sent (before '?', not decoded); `headers`: the
    // request's headers with lower-case names.
    HttpReply Serve(std::string_view rawPath,
                    const std::map<std::string, std::string>& headers) const;

    // The file the path names inside the root, after every check; none when it is refused.
    std::optional<std::filesystem::path> Resolve(std::string_view rawPath) const;

    static std::string ContentType(const std::filesystem::path& file);
    // Whether an Accept-Encoding value allows gzip ("gzip", "gzip;q=0.5", "*"; not "gzip;q=0").
    static bool AcceptsGzip(std::string_view acceptEncoding);
    // Whether a file name carries a content hash: a dot-separated part of 8 or more hex digits
    // before the extension.
    static bool IsHashedName(std::string_view fileName);

  private:
    struct Entry;
    std::shared_ptr<const Entry> Load(const std::filesystem::path& file) const;
    bool IsPrivate(const std::filesystem::path& canonical) const;

    std::filesystem::path root_;  // canonical
    std::vector<std::filesystem::path> private_;
    std::filesystem::path settings_;
    mutable std::mutex mutex_;
    mutable std::map<std::filesystem::path, std::shared_ptr<const Entry>> cache_;
    mutable std::size_t cachedBytes_ = 0;
};

}  // namespace Toffola::Server
