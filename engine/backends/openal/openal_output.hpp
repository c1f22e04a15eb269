// openal_output.hpp: the sound output on OpenAL (OpenAL Soft on desktop, Emscripten's on the
// web). No OpenAL type appears here.
// Serves: the desktop and web games' sound
// Limits: whole clips in buffers, no streaming; the device clock only where OpenAL Soft keeps
//   one
// Depends on: engine/audio/audio_output.hpp; OpenAL in the .cpp
#pragma once

#include <memory>

#include "engine/audio/audio_output.hpp"

namespace engine {

class OpenAlOutput : public AudioOutput {
  public:
    // Opens the default device. Without one: one log line and nullptr, and the game stays on
    // the silent output.
    static std::unique_ptr<OpenAlOutput> Open();
    ~OpenAlOutput() override;

    int CreateVoice() override;
    void DestroyVoice(int voice) override;
    void Play(int voice, const std::string& clipName, const AudioClip& clip, float gain,
              bool loop) override;
    void Stop(int voice) override;
    void SetGain(int voice, float gain) override;
    bool IsPlaying(int voice) const override;

    // Seconds of sound the device has mixed since it opened: its own clock, which falls behind
    // the wall clock while the mixer waits for a busy machine. -1 when the device keeps none.
    double MixedSeconds() const;
    // True while any voice is playing, that is until the mixer has taken the last of its clip.
    bool AnyPlaying() const;

    struct State;

  private:
    explicit OpenAlOutput(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

// Opens OpenAL and installs it as the process's output; false (silent output) without one.
bool InstallOpenAlOutput();

}  // namespace engine
