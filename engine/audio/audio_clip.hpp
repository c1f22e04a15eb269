// audio_clip.hpp: sounds by name as mono PCM made by code at start-up (the game synthesizes
// its clips); outputs upload each once and again when its version changes.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;  // mono, -1 .. 1
    int version = 0;

    double Duration() const { return sampleRate > 0 ? double(samples.size()) / sampleRate : 0; }
};

class AudioClips {
  public:
    static void Set(const std::string& name, AudioClip clip) {
        auto& slot = Map()[name];
        int next = slot.version + 1;
        slot = std::move(clip);
        slot.version = next;
    }
    static const AudioClip* Find(const std::string& name) {
        auto it = Map().find(name);
        return it == Map().end() ? nullptr : &it->second;
    }
    static const std::map<std::string, AudioClip>& All() { return Map(); }

  private:
    static std::map<std::string, AudioClip>& Map() {
        static std::map<std::string, AudioClip> map;
        return map;
    }
};

}  // namespace engine
