// audio_controller.cpp: sound lookups by name, the hub handlers (sounds and the refused-move
// tick felt in the hand) and the mixer switch.
#include "game/audio/audio_controller.hpp"

#include <algorithm>

#include "engine/services/vibration.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

// Copies the source pointers into the name map, so the fields have to be filled (see
// AudioRig::Wire) before this runs: a field set later never reaches PlaySound. A field still null
// is stored as null and stays silent.
void AudioController::Start() {
    soundsSources.emplace("Click1", click1);
    soundsSources.emplace("Click2", click2);
    soundsSources.emplace("Magic", magic);
    soundsSources.emplace("Good1", good1);
    soundsSources.emplace("Fail", fail);
    soundsSources.emplace("Grab", mGrab);
    soundsSources.emplace("Step", mStep);
    soundsSources.emplace("TailStep", tailStep);
    soundsSources.emplace("Refused", mRefused);

    hubSubscriptions_.push_back(
        ActionController::Action_ButtonClick.Subscribe(this, &AudioController::OnButtonClick));
    hubSubscriptions_.push_back(
        ActionController::LevelEnded.Subscribe(this, &AudioController::OnLevelEnded));
    hubSubscriptions_.push_back(ActionController::ChangeSoundsState.Subscribe(
        this, &AudioController::OnSoundsStateChanged));
    hubSubscriptions_.push_back(
        ActionController::SnakeWasGrabbed.Subscribe(this, &AudioController::OnSnakeWasGrabbed));
    hubSubscriptions_.push_back(
        ActionController::FigureWasPuttedDown.Subscribe(this, &AudioController::OnHeadStepped));
    hubSubscriptions_.push_back(
        ActionController::TailWasMoved.Subscribe(this, &AudioController::OnTailWasMoved));
    hubSubscriptions_.push_back(
        ActionController::MoveWasRefused.Subscribe(this, &AudioController::OnMoveWasRefused));

    // The hub event only reports later changes of the switch, so the stored setting is applied
    // once here; without it a muted player would hear sounds until the next toggle.
    SetSoundsState(PlayerData::IsMusicOn());
}

// Needs no code: hubSubscriptions_ is a member and is destroyed with the component.
void AudioController::OnDestroy() {}

// Uses find rather than operator[], so an unknown name adds no empty entry to the map. Unknown
// names and null sources are silently ignored.
void AudioController::PlaySound(const std::string& key) {
    auto it = soundsSources.find(key);
    if (it != soundsSources.end() && it->second) it->second->Play();
}

void AudioController::StopSound(const std::string& key) {
    auto it = soundsSources.find(key);
    if (it != soundsSources.end() && it->second) it->second->Stop();
}

void AudioController::PlayMusic(const std::string& key) {
    auto it = musicSources.find(key);
    if (it != musicSources.end() && it->second) it->second->Play();
}

void AudioController::StopMusic(const std::string& key) {
    auto it = musicSources.find(key);
    if (it != musicSources.end() && it->second) it->second->Stop();
}

// Muting changes the volume of the group that AudioRig routes its sources through, not the sources
// themselves, so PlaySound needs no check of the setting.
void AudioController::SetSoundsState(bool isOn) {
    if (mainMixer) mainMixer->SetFloat(kVolumeParameter, isOn ? kOnDecibels : kOffDecibels);
}

void AudioController::OnSoundsStateChanged(bool isOn) {
    SetSoundsState(isOn);
}

void AudioController::OnButtonClick(const std::string&) {
    PlaySound("Click1");
}

void AudioController::OnLevelEnded(int, bool isWin) {
    PlaySound(isWin ? "Magic" : "Fail");
}

// Integer division pairs the steps and the clamp holds the top note: steps 0 and 1 give "Step1", 2
// and 3 give "Step2", and 14 and above give "Step8".
std::string AudioController::StepSoundName(int index) {
    const int note = std::clamp(index / 2, 0, kStepNotes - 1);
    return "Step" + std::to_string(note + 1);
}

// Zeroing the count makes each grab start again from the lowest note, whichever end of the snake
// was taken.
void AudioController::OnSnakeWasGrabbed(bool) {
    stepsThisGrab_ = 0;
    PlaySound("Grab");
}

// The clip is set before playing, and the count grows after it is used, so the first step after a
// grab sees 0. The third sees 2 and plays "Step2".
void AudioController::OnHeadStepped() {
    if (mStep) mStep->SetClip(StepSoundName(stepsThisGrab_));
    ++stepsThisGrab_;
    PlaySound("Step");
}

void AudioController::OnTailWasMoved() {
    PlaySound("TailStep");
}

// Vibration has its own setting, so the tick is still felt when the sounds are muted.
void AudioController::OnMoveWasRefused(bool, int, int) {
    PlaySound("Refused");
    if (PlayerData::IsVibrationOn()) engine::Vibration::Vibrate(kRefusedVibrationMs);
}

AudioRig::AudioRig() : mixer_(std::make_unique<engine::AudioMixer>()) {
    mixer_->AddGroup(kSoundsGroup, AudioController::kVolumeParameter, AudioController::kOnDecibels);
}

// The sources were handed a raw pointer to the mixer, so they must be destroyed while it still
// exists.
AudioRig::~AudioRig() {
    sources_.clear();
    mixer_.reset();
}

// Each source sits in its own heap allocation, so the returned reference stays valid when the
// vector grows.
engine::AudioSource& AudioRig::AddSource(const std::string& clip) {
    auto source = std::make_unique<engine::AudioSource>(clip);
    source->SetOutput(mixer_.get(), kSoundsGroup);
    sources_.push_back(std::move(source));
    return *sources_.back();
}

// The controller only borrows these pointers; the rig owns the mixer and sources and has to
// outlive their use. The step source begins on the lowest note and OnHeadStepped swaps its clip.
void AudioRig::Wire(AudioController& controller) {
    controller.mainMixer = mixer_.get();
    controller.click1 = &AddSource("Click1");
    controller.click2 = &AddSource("Click2");
    controller.magic = &AddSource("Magic");
    controller.good1 = &AddSource("Good1");
    controller.fail = &AddSource("Fail");
    controller.mGrab = &AddSource("Grab");
    controller.mStep = &AddSource(AudioController::StepSoundName(0));
    controller.tailStep = &AddSource("TailStep");
    controller.mRefused = &AddSource("Refused");
}

}  // namespace inkworm
