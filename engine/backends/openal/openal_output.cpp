// openal_output.cpp: one AL source per voice, one AL buffer per clip (uploaded again when the
// clip's version changes).
// Serves: OpenAlOutput
// Limits: no device: one log line and the silent output
// Depends on: OpenAL (AL/al.h, AL/alc.h; AL/alext.h for OpenAL Soft's clock)
#include "engine/backends/openal/openal_output.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>  // OpenAL Soft's device clock; the web's OpenAL has none
#endif

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

// Plays whole clips through OpenAL: a voice is an index into a table of AL sources, and each clip
// name maps to one AL buffer that voices share. Open sets up the device and context before any
// source or buffer is made. Play uploads a clip's samples when the stored version differs, then
// attaches the buffer to the voice's source and starts it. Voice turns an index into a source or
// 0, and the per-voice calls take 0 as nothing to do.
struct OpenAlOutput::State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::vector<ALuint> voices;  // 0: a freed slot
    struct Buffer {
        ALuint id = 0;
        // Marks an entry without an upload, so the first Play of a clip with any other version
        // fills the buffer.
        int version = -1;
    };
    // Entries outlive the voices that used them; they go only with the output itself.
    std::map<std::string, Buffer> buffers;

    // The range check lets callers pass the -1 of a failed CreateVoice.
    ALuint Voice(int voice) const {
        return voice >= 0 && voice < static_cast<int>(voices.size()) ? voices[voice] : 0;
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open() {
    auto state = std::make_unique<State>();
    state->device = alcOpenDevice(nullptr);
    if (!state->device) {
        Log::Warning("audio: no sound device; the game runs silent");
        return nullptr;
    }
    state->context = alcCreateContext(state->device, nullptr);
    if (!state->context || !alcMakeContextCurrent(state->context)) {
        Log::Warning("audio: the sound device gave no context; the game runs silent");
        // The context may exist even though making it current failed; it has to go before its
        // device closes.
        if (state->context) alcDestroyContext(state->context);
        alcCloseDevice(state->device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlOutput>(new OpenAlOutput(std::move(state)));
}

OpenAlOutput::OpenAlOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

OpenAlOutput::~OpenAlOutput() {
    // Sources go first because AL refuses to delete a buffer still attached to one; the context is
    // then released before it is destroyed, and the device closes last.
    for (ALuint v : state_->voices) {
        if (v) alDeleteSources(1, &v);
    }
    for (auto& [name, b] : state_->buffers) alDeleteBuffers(1, &b.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(state_->context);
    alcCloseDevice(state_->device);
}

int OpenAlOutput::CreateVoice() {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return -1;
    auto& voices = state_->voices;
    // Reusing a freed slot keeps the other indices valid: with sources {5, 0, 7} the new voice is
    // 1.
    auto slot = std::find(voices.begin(), voices.end(), 0u);
    if (slot != voices.end()) {
        *slot = source;
        return static_cast<int>(slot - voices.begin());
    }
    voices.push_back(source);
    return static_cast<int>(voices.size()) - 1;
}

void OpenAlOutput::DestroyVoice(int voice) {
    ALuint source = state_->Voice(voice);
    if (!source) return;
    alSourceStop(source);
    alDeleteSources(1, &source);
    // Zeroed rather than erased, since erasing would shift the indices of later voices.
    state_->voices[voice] = 0;
}

void OpenAlOutput::Play(int voice, const std::string& clipName, const AudioClip& clip, float gain,
                        bool loop) {
    ALuint source = state_->Voice(voice);
    // An empty clip leaves the voice as it was, including a sound still playing.
    if (!source || clip.samples.empty()) return;
    auto& buffer = state_->buffers[clipName];
    if (buffer.version != clip.version) {
        // The buffer may be attached to a voice; detach it everywhere before replacing it.
        if (buffer.id) {
            for (ALuint v : state_->voices) {
                ALint attached = 0;
                if (!v) continue;
                alGetSourcei(v, AL_BUFFER, &attached);
                if (static_cast<ALuint>(attached) == buffer.id) {
                    alSourceStop(v);
                    alSourcei(v, AL_BUFFER, 0);
                }
            }
            alDeleteBuffers(1, &buffer.id);
        }
        std::vector<std::int16_t> pcm(clip.samples.size());
        std::transform(clip.samples.begin(), clip.samples.end(), pcm.begin(), [](float s) {
            // Clamping first keeps loud samples from overflowing 16 bits: 1.7 becomes 32767, -1
            // becomes -32767, and 0.5 becomes 16383 by truncation.
            return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        });
        alGenBuffers(1, &buffer.id);
        alBufferData(buffer.id, AL_FORMAT_MONO16, pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate);
        buffer.version = clip.version;
    }
    // AL rejects a new buffer on a playing or paused source, so the stop must come before the
    // attach.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer.id));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, gain);
    alSourceRewind(source);
    alSourcePlay(source);
}

void OpenAlOutput::Stop(int voice) {
    if (ALuint source = state_->Voice(voice)) alSourceStop(source);
}

void OpenAlOutput::SetGain(int voice, float gain) {
    if (ALuint source = state_->Voice(voice)) alSourcef(source, AL_GAIN, gain);
}

bool OpenAlOutput::IsPlaying(int voice) const {
    ALuint source = state_->Voice(voice);
    if (!source) return false;
    ALint s = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &s);
    return s == AL_PLAYING;
}

double OpenAlOutput::MixedSeconds() const {
#ifdef ALC_SOFT_device_clock
    // The header only proves the extension was known at build time; the opened device is asked as
    // well.
    if (!alcIsExtensionPresent(state_->device, "ALC_SOFT_device_clock")) return -1;
    auto get = reinterpret_cast<LPALCGETINTEGER64VSOFT>(
        alcGetProcAddress(state_->device, "alcGetInteger64vSOFT"));
    if (!get) return -1;
    // Stays negative if the query writes nothing, which then reads as no clock.
    ALCint64SOFT nanoseconds = -1;
    get(state_->device, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return nanoseconds < 0 ? -1 : static_cast<double>(nanoseconds) * 1e-9;
#else
    return -1;
#endif
}

bool OpenAlOutput::AnyPlaying() const {
    // Freed slots need no special case, as IsPlaying is false for them.
    for (int v = 0; v < static_cast<int>(state_->voices.size()); ++v)
        if (IsPlaying(v)) return true;
    return false;
}

bool InstallOpenAlOutput() {
    auto output = OpenAlOutput::Open();
    if (!output) return false;
    Audio::SetOutput(std::move(output));
    return true;
}

}  // namespace engine
