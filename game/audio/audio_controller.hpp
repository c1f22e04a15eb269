// audio_controller.hpp: the game's short sounds, played in answer to hub events, and the mute
// switch, which sets the main mixer's "soundsVol" to full volume or silence.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

class AudioController : public engine::Component {
  public:
    static constexpr const char* kVolumeParameter = "soundsVol";
    static constexpr float kOnDecibels = 0;
    static constexpr float kOffDecibels = -80;

    engine::AudioMixer* m_MainMixer = nullptr;
    engine::AudioSource* m_Click1 = nullptr;
    engine::AudioSource* m_Click2 = nullptr;
    engine::AudioSource* m_Magic = nullptr;
    engine::AudioSource* m_Good1 = nullptr;
    engine::AudioSource* m_Fail = nullptr;

    std::map<std::string, engine::AudioSource*> m_soundsSources;
    std::map<std::string, engine::AudioSource*> m_musicSources;

    void PlaySound(const std::string& key);
    void StopSound(const std::string& key);
    void PlayMusic(const std::string& key);
    void StopMusic(const std::string& key);
    void SetSoundsState(bool isOn);
    void OnSoundsStateChanged(bool isOn);

    void Start() override;
    // The hub is cleared at every scene load; this covers a controller removed on its own.
    void OnDestroy() override;

  private:
    void OnButtonClick(const std::string& name);
    void OnLevelEnded(int levelNumber, bool isWin);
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
    // Fills the controller's mixer and five source fields.
    void Wire(AudioController& controller);

  private:
    // Sources go before the mixer they are attached to.
    std::unique_ptr<engine::AudioMixer> mixer_;
    std::vector<std::unique_ptr<engine::AudioSource>> sources_;
};

}  // namespace inkworm
