// audio_clip.hpp: sounds by name as mono PCM made by code (the game synthesizes its clips). A
// clip may be registered as a function that makes it, run the first time anything finds it
// (its first play), so start-up pays for none. Outputs upload each once and again when its
// version changes.
#pragma once

#include <vector>

#include "engine/core/named_assets.hpp"

namespace engine {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 .. 1
    int version = 0;

    double Duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

// Clips by name, made at once or on first use.
using AudioClips = NamedAssets<AudioClip>;

}  // namespace engine
