// sounds.hpp: the game's short sounds, one palette in C major: synthesized once, ahead of need
// (a routine makes them a slice a frame after the level's first frame) or on first play, and
// registered in engine::AudioClips under the names the audio controller plays.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

// The drag's steps climb a pentatonic ladder of this many clips, "Step1" (C5) to "Step8" (E6);
// the audio controller picks among them by name.
inline constexpr int kStepNotes = 8;
// Every clip, in the order they are made ahead of need: the sounds of the first touches first.
inline constexpr std::string_view kSoundNames[] = {
    "Click1", "Grab",  "Refused", "Step1",    "Step2", "Step3", "Step4",  "Step5",
    "Step6",  "Step7", "Step8",   "TailStep", "Fail",  "Magic", "Click2", "Good1"};
inline constexpr int kSoundSampleRate = 44100;

// The clip named `name`: "Click1" a soft two-partial blip (buttons), "Click2" a lower wooden
// tick, "Magic" a rising arpeggio with a shimmer (a win), "Good1" a bright two-note chime,
// "Fail" a low falling tone, "Grab" a small upward lift, "Step1".."Step8" short marimba-like
// taps rising a pentatonic step each, "TailStep" a softer falling tap, "Refused" a low muted
// knock. Any other name gives an empty clip.
engine::AudioClip SynthesizeSound(std::string_view name);

// Registers every clip, each synthesized the first time it is found; a clip already
// registered is kept.
void RegisterSounds();

// The clip named `name` made in slices of any size (the same samples as SynthesizeSound), so no
// frame pays for a whole clip: a long one takes a slow phone tens of milliseconds.
class SoundInSlices {
  public:
    explicit SoundInSlices(std::string_view name);
    ~SoundInSlices();
    SoundInSlices(SoundInSlices&&) noexcept;
    SoundInSlices& operator=(SoundInSlices&&) noexcept;
    // Writes up to `budget` samples (counted per partial of each note); true once done.
    bool Advance(std::size_t budget);
    // The clip: whatever is left is written first.
    engine::AudioClip Finish();

  private:
    struct Work;
    std::unique_ptr<Work> work_;
};

// Writes the next slice of the next clip that is registered but not made yet and registers
// the clip once its last slice is written; false when none is left. Called once a frame ahead
// of need, so no frame pays for more than a slice.
bool MakeSoundSlice();

// Makes the clips ahead of need, a slice a frame from the frame after its Start on, and then
// rests.
class SoundMaker : public engine::Component {
  public:
    void Start() override;
};

}  // namespace inkworm
