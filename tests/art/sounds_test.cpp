// sounds_test.cpp: the five synthesized clips are short, audible, free of clicks at their ends,
// and distinct where it matters: "Magic" rises, "Fail" falls and sits lowest.
#include "game/art/sounds.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "game/audio/audio_controller.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace inkworm {
namespace {

// Zero crossings per second over [from, to) of the clip: a rough pitch.
float CrossingRate(const engine::AudioClip& clip, double from, double to) {
    size_t a = size_t(from * clip.sampleRate),
           b = std::min(clip.samples.size(), size_t(to * clip.sampleRate));
    int crossings = 0;
    for (size_t i = a + 1; i < b; ++i)
        crossings += (clip.samples[i - 1] < 0) != (clip.samples[i] < 0);
    return b > a ? crossings * float(clip.sampleRate) / float(b - a) : 0;
}

TEST(Sounds, EveryClipIsShortAudibleAndSmooth) {
    for (std::string_view name : kSoundNames) {
        engine::AudioClip clip = SynthesizeSound(name);
        SCOPED_TRACE(std::string(name));
        ASSERT_EQ(clip.sampleRate, kSoundSampleRate);
        EXPECT_GT(clip.Duration(), 0.03);
        EXPECT_LT(clip.Duration(), 1.5);
        float peak = 0, sum = 0;
        for (float s : clip.samples) {
            peak = std::max(peak, std::abs(s));
            sum += s;
        }
        EXPECT_GT(peak, 0.3f);
        EXPECT_LE(peak, 1.0f);
        EXPECT_LT(std::abs(sum / clip.samples.size()), 0.01f) << "DC offset";
        // No click: the first and last milliseconds start from and end in near silence, and
        // no sample jumps far from its neighbour anywhere.
        size_t ms = clip.sampleRate / 1000;
        EXPECT_LT(std::abs(clip.samples.front()), 0.01f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.01f);
        for (size_t i = 0; i < ms; ++i) {
            EXPECT_LT(std::abs(clip.samples[i]), 0.2f) << "sample " << i;
            EXPECT_LT(std::abs(clip.samples[clip.samples.size() - 1 - i]), 0.05f)
                << "from the end " << i;
        }
        float jump = 0;
        for (size_t i = 1; i < clip.samples.size(); ++i)
            jump = std::max(jump, std::abs(clip.samples[i] - clip.samples[i - 1]));
        EXPECT_LT(jump, 0.5f);
    }
    EXPECT_TRUE(SynthesizeSound("NoSuchSound").samples.empty());
}

TEST(Sounds, MagicRisesFailFallsAndClicksAreBrief) {
    engine::AudioClip magic = SynthesizeSound("Magic"), fail = SynthesizeSound("Fail");
    EXPECT_GT(CrossingRate(magic, 0.3, 0.36), CrossingRate(magic, 0.0, 0.07) * 1.5);
    EXPECT_LT(CrossingRate(fail, 0.4, 0.5), CrossingRate(fail, 0.02, 0.12) * 0.9);
    for (std::string_view name : {"Click1", "Click2", "Magic", "Good1"}) {
        engine::AudioClip clip = SynthesizeSound(name);
        EXPECT_GT(CrossingRate(clip, 0, clip.Duration()),
                  CrossingRate(fail, 0, fail.Duration()) * 1.3)
            << name;
    }
    EXPECT_LT(SynthesizeSound("Click1").Duration(), 0.15);
    EXPECT_LT(SynthesizeSound("Click2").Duration(), 0.15);
}

TEST(Sounds, RegisteringMakesAllFiveByNameOnce) {
    RegisterSounds();
    const engine::AudioClip* first = engine::AudioClips::Find("Click1");
    ASSERT_NE(first, nullptr);
    int version = first->version;
    RegisterSounds();
    EXPECT_EQ(engine::AudioClips::Find("Click1")->version, version);
    for (std::string_view name : kSoundNames)
        EXPECT_NE(engine::AudioClips::Find(std::string(name)), nullptr) << name;
}

class SoundsAheadTest : public flow_test::FlowTest {
  protected:
    static int Made() {
        int made = 0;
        for (std::string_view name : kSoundNames)
            made += engine::AudioClips::IsMade(std::string(name));
        return made;
    }
};

// Every clip is made before the level can need it, a slice a frame, none begun in the level's
// first frame, and at most one finished in any frame; so the win frame only plays "Magic".
// (Clips live for the process: in a binary that made them already the per-frame bound holds
// trivially, and the end state still counts.)
TEST_F(SoundsAheadTest, ThePlaySceneMakesEveryClipAheadASliceAFrameAfterItsFirst) {
    const int before = Made();
    h_.engine.LoadSceneNow(kPlaySceneName);
    h_.Step();  // the level's first frame
    EXPECT_EQ(Made(), before);
    int last = Made();
    for (int frame = 0; frame < 600 && last < static_cast<int>(std::size(kSoundNames)); ++frame) {
        h_.Step();
        EXPECT_LE(Made(), last + 1) << "frame " << frame;
        last = Made();
    }
    EXPECT_EQ(Made(), static_cast<int>(std::size(kSoundNames)));
}

// Slices of any size give the very samples of the clip made at once; a slice never finishes
// more than it was given, so a long clip takes many.
TEST(Sounds, SlicesOfAnySizeMakeTheSameClip) {
    for (std::string_view name : kSoundNames) {
        const engine::AudioClip whole = SynthesizeSound(name);
        for (std::size_t budget : {1u, 999u, 24000u}) {
            SCOPED_TRACE(std::string(name) + " in slices of " + std::to_string(budget));
            SoundInSlices slices(name);
            std::size_t calls = 1;
            while (!slices.Advance(budget)) ++calls;
            const engine::AudioClip made = slices.Finish();
            EXPECT_EQ(made.sampleRate, whole.sampleRate);
            EXPECT_EQ(made.samples, whole.samples);
            // One sample of one partial at least per call: the clip's partial-samples bound
            // the calls from above, and the budget from below.
            EXPECT_LE(calls, whole.samples.size() * 8);
            if (budget == 1) {
                EXPECT_GE(calls, whole.samples.size());
            }
        }
    }
    SoundInSlices unknown("NoSuchSound");
    EXPECT_TRUE(unknown.Advance(1));
    EXPECT_TRUE(unknown.Finish().samples.empty());
}

// The audio controller names the step clips on its own (it sits apart from the art): every name
// it can pick is a clip made here, and it climbs to the top of the ladder.
TEST(Sounds, EveryStepTheControllerPicksIsAClip) {
    std::set<std::string> picked;
    for (int step = 0; step < 100; ++step) picked.insert(AudioController::StepSoundName(step));
    EXPECT_EQ(static_cast<int>(picked.size()), kStepNotes);
    for (const std::string& name : picked)
        EXPECT_NE(std::find(std::begin(kSoundNames), std::end(kSoundNames), name),
                  std::end(kSoundNames))
            << name;
}

TEST(Sounds, TouchSoundsArePitchedAsAPalette) {
    auto pitch = [](const char* name) {
        const engine::AudioClip clip = SynthesizeSound(name);
        return CrossingRate(clip, 0, clip.Duration() * 0.5);
    };
    for (int note = 1; note < kStepNotes; ++note) {
        const std::string low = "Step" + std::to_string(note),
                          high = "Step" + std::to_string(note + 1);
        EXPECT_GT(pitch(high.c_str()), pitch(low.c_str()) * 1.04f) << high;
    }
    EXPECT_LT(pitch("TailStep"), pitch("Step1"));
    EXPECT_LT(pitch("Refused"), pitch("TailStep"));
    EXPECT_GT(pitch("Grab"), pitch("Step4"));
    for (const char* name : {"Grab", "Step1", "Step8", "TailStep", "Refused"})
        EXPECT_LT(SynthesizeSound(name).Duration(), 0.1) << name;
}

}  // namespace
}  // namespace inkworm
