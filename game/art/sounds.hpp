// sounds.hpp: the game's short sounds, one palette in C major: synthesized once, ahead of need
// (a routine makes them one a frame after the level's first frame) or on first play, and
// registered in engine::AudioClips under the names the audio controller plays.
#pragma once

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

// Makes the next clip that is registered but not made yet; false when none is left. Called
// once a frame ahead of need, so no frame that plays a sound pays for making it.
bool MakeNextSound();

// Makes the clips ahead of need, one a frame from the frame after its Start on, and then rests.
class SoundMaker : public engine::Component {
  public:
    void Start() override;
};

}  // namespace inkworm
