/*
 * Turns a file on disk into a replay only if this game can still play it as recorded. Load checks
 * the size, parses, then compares the start state's game version, kinds version, source of the
 * level and level record hash, in that order. The first mismatch ends the load through one helper
 * that fills the error line; on success the caller's error text is left untouched. The versions
 * compared come from the same ReplayRecorder methods that stamped them while recording.
 */
#include "app/ReplayFile.h"

#include <filesystem>
#include <fstream>

#include "app/ReplayRecorder.h"

namespace Toffola::App {

std::optional<Replay> ReplayFile::Load(const std::string& path, const std::string& levelFile,
                                       std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = path + ": " + why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return refuse("cannot be read");
    // Refused before anything of it is read.
    if (size > Replay::kMaxBytes)
        return refuse("larger than " + std::to_string(Replay::kMaxBytes) + " bytes (" +
                      std::to_string(size) + ")");
    std::ifstream in(path, std::ios::binary);
    if (!in) return refuse("cannot be read");
    std::string why;
    auto replay = Replay::Read(in, why);
    if (!replay) return refuse(why);
    const Replay::Start& s = replay->start;
    if (s.game != ReplayRecorder::GameVersion())
        return refuse("recorded by game version " + s.game + ", this is version " +
                      ReplayRecorder::GameVersion());
    if (s.kinds != ReplayRecorder::KindsVersion())
        return refuse("the square and item kinds changed since it was recorded (kinds " + s.kinds +
                      " then, " + ReplayRecorder::KindsVersion() + " now)");
    if (s.levelFile && levelFile.empty())
        return refuse("recorded on a level file: give it with --level-file");
    if (!s.levelFile && !levelFile.empty())
        return refuse("recorded on shipped level " + std::to_string(s.level) +
                      ", not on a level file");
    // An unreadable record gives an empty version here, while the recorder stores "none" for one,
    // so an unreadable level never matches a replay the recorder stamped.
    const std::string record = ReplayRecorder::RecordVersion(
        s.levelFile ? std::filesystem::path(levelFile) : ReplayRecorder::ShippedLevel(s.level));
    if (record != s.record)
        return refuse("the record of level " + std::to_string(s.level) +
                      " changed since it was recorded (record " + s.record + " then, " +
                      (record.empty() ? std::string("none") : record) + " now)");
    return replay;
}

}  // namespace Toffola::App
