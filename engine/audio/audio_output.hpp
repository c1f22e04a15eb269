// audio_output.hpp: what a sound backend implements (OpenAL on desktop and web), and the
// silent output that headless runs use, which keeps a record of what would have played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

// A voice plays one clip at a time; every AudioSource owns one.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int voice) = 0;
    // Starts `clip` from its beginning, cutting off whatever the voice was playing.
    virtual void Play(int voice, const std::string& clipName, const AudioClip& clip, float gain,
                      bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual bool IsPlaying(int voice) const = 0;
};

class SilentAudioOutput : public AudioOutput {
  public:
    struct Event {
        enum class Kind { Play, Stop, Gain };
        Kind kind;
        int voice;
        std::string clip;  // the voice's clip (Play: the one started)
        float gain;
    };

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::string& clipName, const AudioClip& clip, float gain,
              bool loop) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;

    // Lets game time pass, so clips that are not looping end.
    void Advance(double seconds);
    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // How many times `clip` was started since the events were last cleared.
    int PlayCount(const std::string& clip) const;

  private:
    struct Voice {
        bool alive = false;
        std::string clip;
        double remaining = 0;
        bool loop = false;
        float gain = 1;
    };
    std::vector<Voice> voices_;
    std::vector<Event> events_;
};

// The process's sound output. Until a backend installs one, a SilentAudioOutput serves.
class Audio {
  public:
    // Installs `output` (nullptr: back to a fresh silent output). Sources made earlier get a
    // voice on the new output the next time they play.
    static void SetOutput(std::unique_ptr<AudioOutput> output);
    static AudioOutput& Output();
    // The silent output when it is the one installed, else nullptr (tests inspect it).
    static SilentAudioOutput* Silent();
    // Changes whenever the output is replaced.
    static int Generation();
};

// Volume in decibels to linear gain; -80 dB and below is silence.
float DecibelsToGain(float db);

}  // namespace engine
