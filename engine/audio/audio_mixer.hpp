// audio_mixer.hpp: a mixer of named groups, each governed by an exposed volume parameter in
// decibels ("soundsVol"), the way a scene routes its sources through a main mixer.
#pragma once

#include <map>
#include <set>
#include <string>

namespace engine {

class AudioSource;

class AudioMixer {
  public:
    AudioMixer() = default;
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Adds group `group` whose volume is the exposed parameter `parameter`, starting at
    // `db`. Adding a group again renames its parameter.
    void AddGroup(const std::string& group, const std::string& parameter, float db = 0);
    bool HasGroup(const std::string& group) const { return groups_.count(group) != 0; }

    // Sets an exposed parameter; the sources in its group follow at once, playing ones too.
    // False when no group exposes `parameter`.
    bool SetFloat(const std::string& parameter, float db);
    // False (and `db` untouched) when no group exposes `parameter`.
    bool GetFloat(const std::string& parameter, float& db) const;

    // The linear gain a source routed to `group` gets; an unknown group plays at full gain.
    float GroupGain(const std::string& group) const;

  private:
    friend class AudioSource;
    void Attach(AudioSource* source) { sources_.insert(source); }
    void Detach(AudioSource* source) { sources_.erase(source); }

    struct Group {
        std::string parameter;
        float db = 0;
    };
    std::map<std::string, Group> groups_;
    std::set<AudioSource*> sources_;
};

}  // namespace engine
