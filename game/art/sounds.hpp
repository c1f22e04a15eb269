// sounds.hpp: the game's five short sounds, synthesized once (on first play) and registered in
// engine::AudioClips under the names the audio controller plays.
#pragma once

#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace inkworm {

inline constexpr std::string_view kSoundNames[] = {"Click1", "Click2", "Magic", "Good1", "Fail"};
inline constexpr int kSoundSampleRate = 44100;

// The clip named `name`: "Click1" a soft two-partial blip (buttons), "Click2" a lower wooden
// tick, "Magic" a rising arpeggio with a shimmer (a win), "Good1" a bright two-note chime,
// "Fail" a low falling tone. Any other name gives an empty clip.
engine::AudioClip SynthesizeSound(std::string_view name);

// Registers the five clips, each synthesized the first time it is found; a clip already
// registered is kept.
void RegisterSounds();

}  // namespace inkworm
