// A sound clip: a name (what the trace reports) and mono samples at a rate.
// Clips without samples are allowed: a silent clip still "plays" and is traced.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;       // (Hz)
    std::vector<float> samples;   // mono, [-1, 1]

    float lengthSeconds() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / static_cast<float>(sampleRate) : 0.0f;
    }
};

using ClipRef = std::shared_ptr<const AudioClip>;

inline ClipRef makeClip(std::string name, std::vector<float> samples = {}, int sampleRate = 44100) {
    return std::make_shared<AudioClip>(AudioClip{std::move(name), sampleRate, std::move(samples)});
}

}  // namespace engine
