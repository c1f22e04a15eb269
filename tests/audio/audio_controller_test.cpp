// audio_controller_test.cpp: sounds answering the hub, the mute switch on "soundsVol", and the
// controller of a reloaded scene still answering.
#include "game/audio/audio_controller.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_output.hpp"
#include "engine/core/find.hpp"
#include "engine/core/scenes.hpp"
#include "engine/services/vibration.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/scene_controller.hpp"
#include "tests/flow/flow_fixture.hpp"

namespace {

using inkworm::ActionController;
using inkworm::AudioController;
using inkworm::AudioRig;

constexpr const char* kAudioScene = "AudioTest_Scene";

// The fixture builds a scene holding just an AudioController wired to an AudioRig. Each test loads
// it with Load(), raises hub events, and reads the result either from the silent output's event
// log or from the mixer level.
class AudioControllerTest : public flow_test::FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine::Audio::SetOutput(nullptr);
        engine::Scenes::Register(kAudioScene, [] {
            auto& o = engine::SceneObject::Create("AudioController");
            auto& rig = o.AddComponent<AudioRig>();
            rig.Wire(o.AddComponent<AudioController>());
        });
    }
    // The controller of a freshly loaded scene, after its first frame.
    AudioController& Load() {
        inkworm::SceneController::LoadScene(kAudioScene);
        h_.Step();
        h_.Step();
        auto* controller = engine::FindObjectOfType<AudioController>();
        EXPECT_NE(controller, nullptr);
        // Anything logged while the scene was loading is dropped here, so the play counts in a
        // test start at zero and cover only what that test raises.
        silent().ClearEvents();
        return *controller;
    }
    // The result is dereferenced unchecked, so a silent output has to be in place; the tests call
    // this only after SetUp has run.
    static engine::SilentAudioOutput& silent() { return *engine::Audio::Silent(); }
    static float Volume(const AudioController& c) {
        // The start value lies far from both levels the tests expect, 0 and -80, so a GetFloat
        // that wrote nothing could not pass for either.
        float db = 123;
        EXPECT_TRUE(c.mainMixer->GetFloat("soundsVol", db));
        return db;
    }
};

TEST_F(AudioControllerTest, StartsAtFullVolumeWhenTheSwitchWasNeverStored) {
    auto& c = Load();
    EXPECT_EQ(Volume(c), 0.0f);
    std::vector<std::string> names;
    // The names are collected in the map's own iteration order and compared in that order, so the
    // expected list below is alphabetical. The climbing clips Step1 to Step8 have no entries of
    // their own here; the map holds a single "Step".
    for (const auto& [name, source] : c.soundsSources) {
        EXPECT_NE(source, nullptr) << name;
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Click1", "Click2", "Fail", "Good1", "Grab", "Magic",
                                               "Refused", "Step", "TailStep"}));
    EXPECT_TRUE(c.musicSources.empty());
}

TEST_F(AudioControllerTest, StoredSwitchOffStartsSilentAndTheMenuSwitchTogglesAtOnce) {
    // The switch has to be stored before Load(), since the check is on the level the controller
    // picks while starting.
    inkworm::PlayerData::SetIsMusicOn(false);
    auto& c = Load();
    EXPECT_EQ(Volume(c), -80.0f);
    ActionController::ChangeSoundsState.Raise(true);
    EXPECT_EQ(Volume(c), 0.0f);
    EXPECT_FLOAT_EQ(c.click1->EffectiveGain(), 1.0f);
    ActionController::ChangeSoundsState.Raise(false);
    EXPECT_EQ(Volume(c), -80.0f);
    // A plain conversion of -80 dB gives a gain of 0.0001, which EXPECT_FLOAT_EQ would not accept
    // as 0. The bottom level therefore has to mean complete silence, not just a very quiet sound.
    EXPECT_FLOAT_EQ(c.click1->EffectiveGain(), 0.0f);
}

TEST_F(AudioControllerTest, EventsPlayTheirSounds) {
    Load();
    ActionController::Action_ButtonClick.Raise("Menu");
    // A second, arbitrary button name shows that the payload does not choose the sound: both
    // raises play Click1.
    ActionController::Action_ButtonClick.Raise("Anything");
    EXPECT_EQ(silent().PlayCount("Click1"), 2);

    ActionController::LevelEnded.Raise(4, true);
    ActionController::LevelEnded.Raise(4, false);
    EXPECT_EQ(silent().PlayCount("Magic"), 1);
    EXPECT_EQ(silent().PlayCount("Fail"), 1);
    // Ending a level plays one sound per result, Magic for true and Fail for false, with no click
    // or praise on top.
    EXPECT_EQ(silent().PlayCount("Click2"), 0);
    EXPECT_EQ(silent().PlayCount("Good1"), 0);
}

TEST_F(AudioControllerTest, TouchesPlayTheirSoundsAndStepsClimbFromEachGrab) {
    inkworm::PlayerData::SetIsVibrationOn(true);
    Load();
    // Resetting after the load makes the request count below cover only the events raised in this
    // test.
    engine::Vibration::ResetCount();
    std::vector<std::string> steps;
    // Moves the clips played so far into `steps`, in order, and empties the log. It reads clip
    // names because these tell Step1 from Step8, while the source is just "Step".
    auto record = [&] {
        for (const auto& e : silent().Events())
            if (e.kind == engine::SilentAudioOutput::Event::Kind::Play) steps.push_back(e.clip);
        silent().ClearEvents();
    };
    ActionController::SnakeWasGrabbed.Raise(true);
    // Twenty steps go past the top of the climb. Each clip plays twice, so step i (from 0) gives
    // Step(i / 2 + 1) up to 8: i = 13 gives Step7, i = 14 gives Step8, and i = 16 to 19 stay on
    // Step8.
    for (int i = 0; i < 20; ++i) ActionController::FigureWasPuttedDown.Raise();
    ActionController::TailWasMoved.Raise();
    // The second grab passes false yet sounds the same, and it restarts the climb: the next step
    // is Step1 again, not Step8.
    ActionController::SnakeWasGrabbed.Raise(false);
    ActionController::FigureWasPuttedDown.Raise();
    record();
    const std::vector<std::string> expected = {
        "Grab",  "Step1", "Step1", "Step2", "Step2", "Step3",    "Step3", "Step4",
        "Step4", "Step5", "Step5", "Step6", "Step6", "Step7",    "Step7", "Step8",
        "Step8", "Step8", "Step8", "Step8", "Step8", "TailStep", "Grab",  "Step1"};
    EXPECT_EQ(steps, expected);

    // A refusal ticks in the ear and, with vibration on, lightly in the hand.
    ActionController::MoveWasRefused.Raise(true, 3, 4);
    EXPECT_EQ(silent().PlayCount("Refused"), 1);
    EXPECT_EQ(engine::Vibration::RequestCount(), 1);
    EXPECT_EQ(engine::Vibration::LastDuration(), AudioController::kRefusedVibrationMs);
    inkworm::PlayerData::SetIsVibrationOn(false);
    ActionController::MoveWasRefused.Raise(false, 3, 5);
    EXPECT_EQ(silent().PlayCount("Refused"), 2);
    // The second refusal is heard but not felt. The count stays at 1 because the vibration switch
    // is consulted when the event comes, not just at load.
    EXPECT_EQ(engine::Vibration::RequestCount(), 1);
}

TEST_F(AudioControllerTest, NamesAndMusicOutsideTheMapsDoNothing) {
    auto& c = Load();
    c.PlaySound("Nope");
    // Click1 exists, but as a sound; the music map is empty, so the music calls must not find it.
    // The empty log shows that neither a play nor a stop reached the output.
    c.PlayMusic("Click1");
    c.StopMusic("Click1");
    EXPECT_TRUE(silent().Events().empty());
    c.PlaySound("Good1");
    c.StopSound("Good1");
    // The count records starts, so stopping the sound does not lower it.
    EXPECT_EQ(silent().PlayCount("Good1"), 1);
    EXPECT_FALSE(c.good1->IsPlaying());
}

TEST_F(AudioControllerTest, ReloadedSceneAnswersOnceAndTheOldControllerNever) {
    Load();
    // The second load replaces the first scene. If the first controller were still subscribed, the
    // single click below would be counted twice.
    Load();
    ActionController::Action_ButtonClick.Raise("Menu");
    EXPECT_EQ(silent().PlayCount("Click1"), 1);
}

}  // namespace
