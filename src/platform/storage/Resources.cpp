/*
 * Turns a resource name into a file under one root folder and reads it as text or JSON.
 * LoadText(), LoadJson() and Exists() go through Find(), which rejects names that could climb out
 * before touching the disk, then checks where the file it hit really lies. List() applies the same
 * two checks itself. The root is worked out on first use and kept in one shared state without a
 * lock, so a SetRoot() call affects only the lookups that come after it.
 */
#include "platform/storage/Resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "platform/core/Log.h"

namespace Toffola::Platform {

namespace fs = std::filesystem;

namespace {

// Extensions tried, in order, for a path given without one.
constexpr const char* kExtensions[] = {".json", ".txt"};

struct RootState {
    fs::path explicitRoot;
    // Unset means not worked out yet; a set but empty path means the search ran and found nothing.
    std::optional<fs::path> resolved;
};

RootState& State() {
    static RootState state;
    return state;
}

// Follows Linux's link to the running program, so the result does not depend on the working
// directory; empty when the link cannot be read.
fs::path ExecutableDirectory() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Beside the program (a build folder), the installed data folder, then the source tree.
std::vector<fs::path> Candidates() {
    std::vector<fs::path> candidates;
    fs::path exeDir = ExecutableDirectory();
    if (!exeDir.empty()) {
        candidates.push_back(exeDir / "Resources");
        // A program in /usr/bin gives /usr/share/toffola/Resources.
        candidates.push_back(exeDir.parent_path() / "share" / "toffola" / "Resources");
    }
#ifdef TOFFOLA_SOURCE_DIR
    candidates.push_back(fs::path(TOFFOLA_SOURCE_DIR) / "Resources");
#endif
    return candidates;
}

fs::path SearchRoot() {
    std::error_code ec;
    for (const fs::path& c : Candidates())
        if (fs::is_directory(c, ec)) return c;
    return {};
}

// The resource path as relative path parts, or none when it would leave the folder.
std::optional<fs::path> SafeRelative(const std::string& path) {
    // A NUL would end the name early at the system call, so the path opened would differ from the
    // one checked.
    if (path.empty() || path.find('\0') != std::string::npos ||
        path.find('\\') != std::string::npos)
        return std::nullopt;
    fs::path relative(path);
    if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
    // Whole parts are compared: `a..b` passes, while `a/../b` is refused even though it would stay
    // inside.
    for (const fs::path& part : relative)
        if (part == "..") return std::nullopt;
    return relative;
}

// True when `file` (which exists) resolves to a place inside `root`, links followed.
bool Inside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    fs::path realRoot = fs::canonical(root, ec);
    if (ec) return false;
    fs::path realFile = fs::canonical(file, ec);
    if (ec) return false;
    // Works on path parts rather than text prefixes: for root /r, /r/a gives `a`, while /rest/a
    // gives `../rest/a` and counts as outside.
    fs::path rel = realFile.lexically_relative(realRoot);
    return !rel.empty() && *rel.begin() != "..";
}

void Refused(const std::string& path) {
    Log::Warning("Resources: refused a path outside the resources folder: " + path);
}

// Line and column (from 1) of a byte offset (from 1, as the parser reports it).
std::pair<size_t, size_t> LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

}  // namespace

void Resources::SetRoot(const fs::path& dir) {
    RootState& state = State();
    state.explicitRoot = dir;
    // Forgets the cached folder so that the next Root() picks up the change. A missing folder only
    // earns a warning: it stays the root, and the search does not step in.
    state.resolved.reset();
    std::error_code ec;
    if (!dir.empty() && !fs::is_directory(dir, ec))
        Log::Warning("Resources: the resources folder " + dir.string() + " does not exist");
}

fs::path Resources::Root() {
    RootState& state = State();
    // An empty search result is cached too, so a folder created later goes unnoticed until
    // SetRoot() is called.
    if (!state.resolved)
        state.resolved = state.explicitRoot.empty() ? SearchRoot() : state.explicitRoot;
    return *state.resolved;
}

std::vector<fs::path> Resources::SearchedFolders() {
    const RootState& state = State();
    if (!state.explicitRoot.empty()) return {state.explicitRoot};
    return Candidates();
}

std::optional<fs::path> Resources::Find(const std::string& path) {
    if (path.empty()) return std::nullopt;
    auto relative = SafeRelative(path);
    if (!relative) {
        Refused(path);
        return std::nullopt;
    }
    const fs::path root = Root();
    // An empty root would turn the candidates into paths relative to the working directory.
    if (root.empty()) return std::nullopt;
    std::error_code ec;
    std::vector<fs::path> candidates;
    // The extension is appended, not replaced, so `v1.2` looks for `v1.2.json`, then `v1.2.txt`,
    // then `v1.2` itself.
    for (const char* ext : kExtensions)
        candidates.push_back(root / (relative->string() + ext));
    candidates.push_back(root / *relative);
    for (const fs::path& c : candidates) {
        if (!fs::is_regular_file(c, ec)) continue;
        // The first regular file found decides: when it resolves outside the root the lookup ends,
        // without trying the next candidate.
        if (!Inside(root, c)) {
            Refused(path);
            return std::nullopt;
        }
        return c;
    }
    return std::nullopt;
}

bool Resources::Exists(const std::string& path) {
    return Find(path).has_value();
}

namespace {

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Resources: cannot read " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives an empty string, not none.
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = Find(path);
    return file ? ReadFile(*file) : std::nullopt;
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto file = Find(path);
    if (!file) return std::nullopt;
    auto text = ReadFile(*file);
    if (!text) return std::nullopt;
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        auto [line, column] = LineAndColumn(*text, e.byte);
        Log::Error("Resources: malformed JSON in " + file->string() + " at line " +
                   std::to_string(line) + ", column " + std::to_string(column) + ": " + e.what());
        return std::nullopt;
    }
}

std::vector<std::string> Resources::List(const std::string& folder) {
    // An empty name stands for the root itself and must bypass SafeRelative(), which refuses it.
    std::optional<fs::path> relative = folder.empty() ? fs::path() : SafeRelative(folder);
    if (!relative) {
        Refused(folder);
        return {};
    }
    const fs::path root = Root();
    const fs::path dir = root / *relative;
    std::error_code ec;
    if (root.empty() || !fs::is_directory(dir, ec) || !Inside(root, dir)) return {};
    // The set sorts and also merges: a.json and a.txt become one `a`, which Find() resolves to the
    // .json. Files with other extensions keep them in the name.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file(ec) || !Inside(root, entry.path())) continue;
        fs::path name = entry.path().filename();
        const std::string ext = name.extension().string();
        if (std::find(std::begin(kExtensions), std::end(kExtensions), ext) != std::end(kExtensions))
            name.replace_extension();
        names.insert(relative->empty() ? name.string() : (*relative / name).string());
    }
    return {names.begin(), names.end()};
}

}  // namespace Toffola::Platform
