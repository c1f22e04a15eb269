// audio_test.cpp: the mixer's exposed volume reaches every source, playing or not; and through
// OpenAL Soft's wave writer, the game's "Click1" is really heard and "soundsVol" -80 hushes it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/backends/openal/openal_output.hpp"
#include "engine/core/log.hpp"
#include "game/art/sounds.hpp"

namespace engine {
namespace {

// OpenAL Soft reads its configuration when it first opens a device, so the wave writer must be
// in place before any test of this binary touches OpenAL.
const bool kWaveConfigured = [] {
    if (!std::getenv("ALSOFT_CONF")) setenv("ALSOFT_CONF", INKWORM_WAVE_CONF, 1);
    return true;
}();

TEST(Mixer, DecibelsBecomeGain) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {-40, 0.01f},
                 {-80, 0}, {-120, 0},        {6.0206f, 2}};
    for (const Case& c : cases) EXPECT_NEAR(DecibelsToGain(c.db), c.gain, 1e-4f) << c.db << " dB";
}

TEST(Mixer, ExposedParameterGovernsItsGroupsSourcesAtOnce) {
    Audio::SetOutput(nullptr);
    AudioClips::Set("test/beep", AudioClip{44100, std::vector<float>(4410, 0.5f)});
    AudioMixer mixer;
    mixer.AddGroup("Sounds", "soundsVol");
    mixer.AddGroup("Music", "musicVol", -6.0206f);
    AudioSource click("test/beep"), tune("test/beep"), loose("test/beep");
    click.SetOutput(&mixer, "Sounds");
    tune.SetOutput(&mixer, "Music");
    click.Play();
    tune.Play();
    loose.Play();
    SilentAudioOutput* out = Audio::Silent();
    ASSERT_NE(out, nullptr);
    EXPECT_FLOAT_EQ(out->Events()[0].gain, 1);
    EXPECT_FLOAT_EQ(out->Events()[1].gain, 0.5f);

    out->ClearEvents();
    ASSERT_TRUE(mixer.SetFloat("soundsVol", -80));
    float db = 0;
    ASSERT_TRUE(mixer.GetFloat("soundsVol", db));
    EXPECT_EQ(db, -80);
    EXPECT_EQ(click.EffectiveGain(), 0);
    EXPECT_FLOAT_EQ(tune.EffectiveGain(), 0.5f);
    EXPECT_EQ(loose.EffectiveGain(), 1);
    // Only the playing source of that group was told, and told silence.
    ASSERT_EQ(out->Events().size(), 1u);
    EXPECT_EQ(out->Events()[0].kind, SilentAudioOutput::Event::Kind::Gain);
    EXPECT_EQ(out->Events()[0].gain, 0);

    EXPECT_FALSE(mixer.SetFloat("nosuchVol", 0));
    EXPECT_FALSE(mixer.GetFloat("nosuchVol", db));
    EXPECT_EQ(db, -80);
}

TEST(Mixer, PlayingAgainRestartsAndTimeEndsAClip) {
    Audio::SetOutput(nullptr);
    AudioClips::Set("test/short", AudioClip{1000, std::vector<float>(100, 0.5f)});  // 0.1 s
    AudioSource source("test/short");
    source.Play();
    Audio::Silent()->Advance(0.06);
    source.Play();  // restarts: a full 0.1 s again
    Audio::Silent()->Advance(0.06);
    EXPECT_TRUE(source.IsPlaying());
    Audio::Silent()->Advance(0.05);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Audio::Silent()->PlayCount("test/short"), 2);

    LogCapture log;
    AudioSource missing("test/none");
    missing.Play();
    missing.Play();
    EXPECT_FALSE(missing.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(Mixer, SourcesOutliveAReplacedOutput) {
    Audio::SetOutput(nullptr);
    AudioClips::Set("test/beep", AudioClip{44100, std::vector<float>(4410, 0.5f)});
    AudioSource source("test/beep");
    source.Play();
    Audio::SetOutput(nullptr);  // a new output knows nothing of the old voices
    source.Play();
    EXPECT_EQ(Audio::Silent()->PlayCount("test/beep"), 1);
    EXPECT_TRUE(source.IsPlaying());
}

// The wave writer's samples, as floats; empty if the file is missing or malformed.
std::vector<float> ReadWave(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> out;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0)
        return out;
    int bits = 0, format = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        std::uint32_t size;
        std::memcpy(&size, &bytes[at + 4], 4);
        const char* body = &bytes[at + 8];
        if (!std::memcmp(&bytes[at], "fmt ", 4)) {
            std::uint16_t tag, b;
            std::memcpy(&tag, body, 2);
            std::memcpy(&b, body + 14, 2);
            bits = b;
            format = tag;
            if (tag == 0xFFFE) std::memcpy(&tag, body + 24, 2), format = tag;  // extensible
        } else if (!std::memcmp(&bytes[at], "data", 4)) {
            size_t n = std::min<size_t>(size, bytes.size() - at - 8);
            for (size_t i = 0; i + bits / 8 <= n; i += bits / 8) {
                if (format == 3 && bits == 32) {
                    float f;
                    std::memcpy(&f, body + i, 4);
                    out.push_back(f);
                } else if (format == 1 && bits == 16) {
                    std::int16_t s;
                    std::memcpy(&s, body + i, 2);
                    out.push_back(s / 32768.0f);
                } else if (format == 1 && bits == 8) {
                    out.push_back((static_cast<unsigned char>(body[i]) - 128) / 128.0f);
                }
            }
            break;
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

// Plays the clip `name` with "soundsVol" at `db` into the wave file and returns what the
// writer recorded; nullopt when OpenAL could not open it.
std::optional<std::vector<float>> Record(const char* name, float db = 0) {
    std::remove(INKWORM_WAVE_FILE);
    inkworm::RegisterSounds();
    {
        auto output = OpenAlOutput::Open();
        if (!output) return std::nullopt;
        Audio::SetOutput(std::move(output));
        AudioMixer mixer;
        mixer.AddGroup("Sounds", "soundsVol");
        mixer.SetFloat("soundsVol", db);
        AudioSource source(name);
        source.SetOutput(&mixer, "Sounds");
        source.Play();
        // The writer mixes in real time, and on a busy machine late: wait until the mixer has
        // taken the whole clip, silenced or not. A minute is reached only when it never ends.
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (source.IsPlaying() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_FALSE(source.IsPlaying()) << "the clip still plays after a minute";
    }
    Audio::SetOutput(nullptr);  // closing the device finishes the file
    return ReadWave(INKWORM_WAVE_FILE);
}

float PeakOf(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Plays "Click1" with "soundsVol" at `db` into the wave file and returns the loudest sample.
float PeakOfClick(float db) {
    auto recorded = Record("Click1", db);
    return recorded ? PeakOf(*recorded) : -1;
}

// Zero crossings per second from where the recording first rises above a tenth of its peak to
// where it last does: the pitch of the clip in it.
float PitchOf(const std::vector<float>& samples, int sampleRate) {
    const float floor = 0.1f * PeakOf(samples);
    size_t first = samples.size(), last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::abs(samples[i]) >= floor) first = std::min(first, i), last = i;
    int crossings = 0;
    for (size_t i = first + 1; i <= last && i < samples.size(); ++i)
        crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return last > first ? crossings * float(sampleRate) / float(last - first) : 0;
}

TEST(OpenAl, ClickIsHeardAndSoundsVolSilencesIt) {
    ASSERT_TRUE(kWaveConfigured);
    float loud = PeakOfClick(0);
    if (loud < 0) GTEST_SKIP() << "OpenAL could not open its wave writer";
    EXPECT_GT(loud, 0.1f);
    EXPECT_EQ(PeakOfClick(-80), 0);
}

// The touch sounds through the real device path: each one is heard, the drag's steps climb
// their ladder, the tail's step sits below the first head step and the refusal lowest.
TEST(OpenAl, TouchSoundsAreHeardAndStepsClimb) {
    ASSERT_TRUE(kWaveConfigured);
    std::map<std::string, float> pitch;
    for (const char* name : {"Grab", "Step1", "Step4", "Step8", "TailStep", "Refused"}) {
        auto recorded = Record(name);
        if (!recorded) GTEST_SKIP() << "OpenAL could not open its wave writer";
        SCOPED_TRACE(name);
        EXPECT_GT(PeakOf(*recorded), 0.1f);
        pitch[name] = PitchOf(*recorded, inkworm::kSoundSampleRate);
    }
    EXPECT_GT(pitch["Step4"], pitch["Step1"] * 1.3f);
    EXPECT_GT(pitch["Step8"], pitch["Step4"] * 1.3f);
    EXPECT_LT(pitch["TailStep"], pitch["Step1"]);
    EXPECT_LT(pitch["Refused"], pitch["TailStep"]);
}

}  // namespace
}  // namespace engine
