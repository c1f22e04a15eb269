// audio_clip.hpp: sounds by name as mono PCM made by code (the game synthesizes its clips). A
// clip may be registered as a function that makes it, run the first time anything finds it
// (its first play), so start-up pays for none. Outputs upload each once and again when its
// version changes.
#pragma once

#include <functional>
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
    using Make = std::function<AudioClip()>;

    static void Set(const std::string& name, AudioClip clip) {
        Pending().erase(name);
        auto& slot = Map()[name];
        int next = slot.version + 1;
        slot = std::move(clip);
        slot.version = next;
    }
    // Registers `make` to make `name` on its first Find. Replaces a pending one; a clip
    // already made stays until Set replaces it.
    static void SetLazy(const std::string& name, Make make) {
        if (Map().count(name) == 0) Pending()[name] = std::move(make);
    }
    // Whether `name` is made or waiting to be, without making it.
    static bool Has(const std::string& name) {
        return Map().count(name) != 0 || Pending().count(name) != 0;
    }
    static const AudioClip* Find(const std::string& name) {
        auto it = Map().find(name);
        if (it != Map().end()) return &it->second;
        auto pending = Pending().find(name);
        if (pending == Pending().end()) return nullptr;
        Make make = std::move(pending->second);
        Pending().erase(pending);
        Set(name, make());
        return &Map().find(name)->second;
    }
    // The clips made so far (pending ones are left out).
    static const std::map<std::string, AudioClip>& All() { return Map(); }

  private:
    static std::map<std::string, AudioClip>& Map() {
        static std::map<std::string, AudioClip> map;
        return map;
    }
    static std::map<std::string, Make>& Pending() {
        static std::map<std::string, Make> pending;
        return pending;
    }
};

}  // namespace engine
