// The key-value store reads prefs.json from the player's data folder, which anything on the device
// can have written: any bytes must load as a store or be set aside as corrupt, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Toffola::Platform::PlayerPrefs;
    static const std::filesystem::path folder = [] {
        Toffola::Platform::Log::SetConsoleOutput(false);
        char name[] = "/tmp/toffola-fuzz-prefs-XXXXXX";
        if (!::mkdtemp(name)) __builtin_trap();
        PlayerPrefs::SetDataDirectory(name);
        return std::filesystem::path(name);
    }();
    std::ofstream(folder / "prefs.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    PlayerPrefs::Reload();
    // Each key holds one type; reading it as another gives the default.
    for (const char* key : {"level", "volume", "name", ""}) {
        PlayerPrefs::HasKey(key);
        PlayerPrefs::GetInt(key, 7);
        PlayerPrefs::GetFloat(key, 0.5f);
        PlayerPrefs::GetString(key, "none");
    }
    std::error_code ignored;
    std::filesystem::remove(folder / "prefs.json.corrupt", ignored);
    return 0;
}
