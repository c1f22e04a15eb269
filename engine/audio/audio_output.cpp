// audio_output.cpp: the silent output and the process-wide output slot.
#include "engine/audio/audio_output.hpp"

#include <cmath>

namespace engine {

namespace {

struct Slot {
    std::unique_ptr<AudioOutput> output = std::make_unique<SilentAudioOutput>();
    int generation = 0;
};

// Built on the first call, already holding a silent output; SetOutput never stores null, so Output
// can dereference without a check.
Slot& TheSlot() {
    static Slot slot;
    return slot;
}

}  // namespace

// Amplitude scale, 20 dB per factor of ten: 0 gives 1, -20 gives 0.1. At -80 the formula would
// still give 0.0001; the cut makes it exactly 0.
float DecibelsToGain(float db) {
    return db <= -80 ? 0.0f : std::pow(10.0f, db / 20.0f);
}

// Destroys the previous output, so references from Output and voice numbers taken from it end
// here; the raised generation lets their holders notice.
void Audio::SetOutput(std::unique_ptr<AudioOutput> output) {
    Slot& slot = TheSlot();
    slot.output = output ? std::move(output) : std::make_unique<SilentAudioOutput>();
    ++slot.generation;
}

AudioOutput& Audio::Output() {
    return *TheSlot().output;
}

SilentAudioOutput* Audio::Silent() {
    return dynamic_cast<SilentAudioOutput*>(TheSlot().output.get());
}

int Audio::Generation() {
    return TheSlot().generation;
}

// The number is an index into voices_. Slots are only appended, so one output never hands out a
// number twice.
int SilentAudioOutput::CreateVoice() {
    voices_.push_back({});
    voices_.back().alive = true;
    return static_cast<int>(voices_.size()) - 1;
}

// Resets the slot in place, since erasing it would shift the numbers of later voices.
void SilentAudioOutput::DestroyVoice(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices_.size())) voices_[voice] = {};
}

void SilentAudioOutput::Play(int voice, const std::string& clipName, const AudioClip& clip,
                             float gain, bool loop) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[voice];
    v.clip = clipName;
    v.remaining = clip.Duration();
    v.loop = loop;
    v.gain = gain;
    events_.push_back({Event::Kind::Play, voice, clipName, gain});
}

void SilentAudioOutput::Stop(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    voices_[voice].remaining = 0;
    // IsPlaying counts a looping voice as playing whatever time remains, so the flag must go too.
    voices_[voice].loop = false;
    events_.push_back({Event::Kind::Stop, voice, voices_[voice].clip, voices_[voice].gain});
}

void SilentAudioOutput::SetGain(int voice, float gain) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    voices_[voice].gain = gain;
    events_.push_back({Event::Kind::Gain, voice, voices_[voice].clip, gain});
}

bool SilentAudioOutput::IsPlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    const Voice& v = voices_[voice];
    return v.alive && (v.loop || v.remaining > 0);
}

void SilentAudioOutput::Advance(double seconds) {
    for (Voice& v : voices_) {
        // Clamps at zero: 0.3 s left minus 0.5 s gives 0. Looping voices keep their time.
        if (!v.loop) v.remaining = v.remaining > seconds ? v.remaining - seconds : 0;
    }
}

int SilentAudioOutput::PlayCount(const std::string& clip) const {
    int n = 0;
    for (const Event& e : events_) n += e.kind == Event::Kind::Play && e.clip == clip;
    return n;
}

}  // namespace engine
