// audio_source.hpp: plays one clip, looked up by name, through a mixer group.
#pragma once

#include <string>

namespace engine {

class AudioMixer;

class AudioSource {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clip) : clip_(std::move(clip)) {}
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::string clip) { clip_ = std::move(clip); }
    const std::string& Clip() const { return clip_; }

    // Routes the source through `group` of `mixer` (nullptr: straight out at full gain).
    void SetOutput(AudioMixer* mixer, std::string group);
    AudioMixer* Mixer() const { return mixer_; }
    const std::string& Group() const { return group_; }

    // The source's own volume, 0 .. 1, applied on top of the mixer group's.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    bool loop = false;

    // Plays the clip from its start; a source already playing restarts. A clip name that is
    // not registered logs once per name and plays nothing.
    void Play();
    void Stop();
    bool IsPlaying() const;
    // What the output is told: the source's volume times its mixer group's gain.
    float EffectiveGain() const;

  private:
    friend class AudioMixer;
    void ApplyGain();
    bool HasVoice() const;

    std::string clip_;
    AudioMixer* mixer_ = nullptr;
    std::string group_;
    float volume_ = 1;
    int voice_ = -1;
    int generation_ = -1;
};

}  // namespace engine
