// audio_controller.hpp: the game's short sounds and light haptics, played in answer to hub
// events, and the mute switch, which sets the main mixer's "soundsVol" to full volume or silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

class AudioController : public engine::Component {
  public:
    static constexpr const char* kVolumeParameter = "soundsVol";
    static constexpr float kOnDecibels = 0;
    static constexpr float kOffDecibels = -80;
    // The drag's steps climb this many notes ("Step1" up to "Step8", made with the art).
    static constexpr int kStepNotes = 8;
    // The tick felt when a move is refused: far lighter than the grab's 100 ms.
    static constexpr int kRefusedVibrationMs = 12;

    engine::AudioMixer* mainMixer = nullptr;
    engine::AudioSource* click1 = nullptr;
    engine::AudioSource* click2 = nullptr;
    engine::AudioSource* magic = nullptr;
    engine::AudioSource* good1 = nullptr;
    engine::AudioSource* fail = nullptr;
    // The touch sounds: a grab, a head step (its clip picked from the ladder), a tail step and
    // a refused move.
    engine::AudioSource* mGrab = nullptr;
    engine::AudioSource* mStep = nullptr;
    engine::AudioSource* tailStep = nullptr;
    engine::AudioSource* mRefused = nullptr;

    std::map<std::string, engine::AudioSource*> soundsSources;
    std::map<std::string, engine::AudioSource*> musicSources;

    void PlaySound(const std::string& key);
    void StopSound(const std::string& key);
    void PlayMusic(const std::string& key);
    void StopMusic(const std::string& key);
    void SetSoundsState(bool isOn);
    void OnSoundsStateChanged(bool isOn);
    // The step clip for the `index`-th head step since the grab (0 first): one note higher
    // every second step, held at the top of the ladder, so a long drag climbs.
    static std::string StepSoundName(int index);

    void Start() override;
    // The hub is cleared at every scene load; this covers a controller removed on its own.
    void OnDestroy() override;

  private:
    void OnButtonClick(const std::string& name);
    void OnLevelEnded(int levelNumber, bool isWin);
    void OnSnakeWasGrabbed(bool isHead);
    void OnHeadStepped();
    void OnTailWasMoved();
    void OnMoveWasRefused(bool isHead, int x, int y);

    int stepsThisGrab_ = 0;

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

// Owns what the scene wires into an AudioController: the main mixer with its "soundsVol" group
// and one source per clip, routed through it. Lives on the controller's object.
class AudioRig : public engine::Component {
  public:
    static constexpr const char* kSoundsGroup = "Sounds";

    AudioRig();
    ~AudioRig() override;
    engine::AudioMixer& Mixer() { return *mixer_; }
    // A new source for `clip`, routed through the sounds group.
    engine::AudioSource& AddSource(const std::string& clip);
    // Fills the controller's mixer and source fields.
    void Wire(AudioController& controller);

  private:
    // Sources go before the mixer they are attached to.
    std::unique_ptr<engine::AudioMixer> mixer_;
    std::vector<std::unique_ptr<engine::AudioSource>> sources_;
};

}  // namespace inkworm
