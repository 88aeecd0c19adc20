// The key-value store's files in the web build: each file is one item of the browser's
// localStorage, named by its path. Replacing an item is atomic (it has the old or the new
// text, never a mix); a full or missing storage fails the write and leaves the old item.

#include "platform/storage/PlayerPrefsFile.h"

#include <emscripten.h>

#include <cstdlib>

namespace Toffola::Platform {

namespace {

// clang-format off
// Bytes travel as one character each (0..255), so any file content survives.
EM_JS(int, toffola_storage_write, (const char* key, const char* bytes, int size, const char* backup, char** error), {
    return Module.toffolaPage.storageWrite(UTF8ToString(key), HEAPU8.subarray(bytes, bytes + size),
                                          backup ? UTF8ToString(backup) : null,
                                          (why) => { HEAPU32[error >> 2] = Module.toffolaPage.toC(why); }) ? 1 : 0;
});
// -1: no such item; -2: no storage (error set); else the size, bytes in a malloc'd *out.
EM_JS(int, toffola_storage_read, (const char* key, char** out, char** error), {
    const bytes = Module.toffolaPage.storageRead(
        UTF8ToString(key), (why) => { HEAPU32[error >> 2] = Module.toffolaPage.toC(why); });
    if (bytes === undefined) return -2;
    if (bytes === null) return -1;
    const at = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, at);
    HEAPU32[out >> 2] = at;
    return bytes.length;
});
EM_JS(int, toffola_storage_ready, (), { return Module.toffolaPage.storageReady() ? 1 : 0; });
// clang-format on

std::string TakeError(char* error, const char* fallback) {
    std::string out = error != nullptr ? error : fallback;
    std::free(error);
    return out;
}

}  // namespace

bool PlayerPrefsFile::WriteAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const WriteOptions& options, std::string& error) {
    char* why = nullptr;
    const std::string backup = options.backup ? options.backup->string() : std::string();
    if (options.beforeRename) options.beforeRename();
    if (toffola_storage_write(path.c_str(), bytes.data(), static_cast<int>(bytes.size()),
                              options.backup ? backup.c_str() : nullptr, &why))
        return true;
    error = path.string() + ": " + TakeError(why, "the browser's storage refused the write");
    return false;
}

std::optional<std::string> PlayerPrefsFile::ReadAll(const std::filesystem::path& path,
                                                    std::string& error) {
    char* bytes = nullptr;
    char* why = nullptr;
    const int size = toffola_storage_read(path.c_str(), &bytes, &why);
    if (size == -1) {
        error.clear();
        return std::nullopt;
    }
    if (size < 0) {
        error = path.string() + ": " + TakeError(why, "the browser's storage cannot be read");
        return std::nullopt;
    }
    std::string text(bytes, static_cast<std::size_t>(size));
    std::free(bytes);
    return text;
}

bool PlayerPrefsFile::EnsureDirectory(const std::filesystem::path& dir, std::string& error) {
    if (toffola_storage_ready()) return true;
    error = dir.string() + ": the browser gives this page no storage";
    return false;
}

}  // namespace Toffola::Platform
