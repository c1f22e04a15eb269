// audio_source.cpp: a source's voice lives on the current output and is made again when a
// backend replaces the output.
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/log.hpp"

namespace engine {

// Plays a named clip on a voice of the current audio output, created when Play first needs one.
// The voice number is stored with the output generation it came from, and that pair is checked
// before the voice is used, because a replaced output does not know the number. Volume and routing
// changes reach an existing voice at once; without one they take effect at the next Play.
AudioSource::~AudioSource() {
    if (mixer_) mixer_->Detach(this);
    if (HasVoice()) Audio::Output().DestroyVoice(voice_);
}

bool AudioSource::HasVoice() const {
    // A voice made under generation 1 stops counting once Audio::Generation() is 2: Play then
    // creates another, and Stop does nothing.
    return voice_ >= 0 && generation_ == Audio::Generation();
}

void AudioSource::SetOutput(AudioMixer* mixer, std::string group) {
    if (mixer_) mixer_->Detach(this);
    mixer_ = mixer;
    group_ = std::move(group);
    if (mixer_) mixer_->Attach(this);
    ApplyGain();
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyGain();
}

float AudioSource::EffectiveGain() const {
    return volume_ * (mixer_ ? mixer_->GroupGain(group_) : 1.0f);
}

void AudioSource::ApplyGain() {
    if (HasVoice()) Audio::Output().SetGain(voice_, EffectiveGain());
}

void AudioSource::Play() {
    const AudioClip* clip = AudioClips::Find(clip_);
    if (!clip) {
        static std::set<std::string> reported;
        if (reported.insert(clip_).second) Log::Warning("audio: no clip named \"" + clip_ + "\"");
        return;
    }
    if (!HasVoice()) {
        voice_ = Audio::Output().CreateVoice();
        generation_ = Audio::Generation();
    }
    Audio::Output().Play(voice_, clip_, *clip, EffectiveGain(), loop);
}

void AudioSource::Stop() {
    if (HasVoice()) Audio::Output().Stop(voice_);
}

bool AudioSource::IsPlaying() const {
    return HasVoice() && Audio::Output().IsPlaying(voice_);
}

}  // namespace engine
