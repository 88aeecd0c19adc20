#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Toffola::Platform {

// A named sound: mono 16-bit PCM at `kSampleRate`.
struct AudioClip {
    static constexpr int kSampleRate = 44100;
    std::string name;
    std::vector<std::int16_t> samples;
    float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Toffola::Platform
