// audio_mixer.cpp: exposed volume parameters and the sources that follow them.
#include "engine/audio/audio_mixer.hpp"

#include "engine/audio/audio_output.hpp"
#include "engine/audio/audio_source.hpp"

namespace engine {

AudioMixer::~AudioMixer() {
    // Sources outliving their mixer play on at full gain rather than touch a dead mixer.
    auto sources = sources_;
    for (AudioSource* s : sources) s->SetOutput(nullptr, {});
}

void AudioMixer::AddGroup(const std::string& group, const std::string& parameter, float db) {
    groups_[group] = {parameter, db};
    for (AudioSource* s : sources_) s->ApplyGain();
}

bool AudioMixer::SetFloat(const std::string& parameter, float db) {
    std::set<std::string> changed;
    for (auto& [name, g] : groups_) {
        if (g.parameter == parameter) {
            g.db = db;
            changed.insert(name);
        }
    }
    for (AudioSource* s : sources_) {
        if (changed.count(s->Group())) s->ApplyGain();
    }
    return !changed.empty();
}

bool AudioMixer::GetFloat(const std::string& parameter, float& db) const {
    for (const auto& [name, g] : groups_) {
        if (g.parameter == parameter) {
            db = g.db;
            return true;
        }
    }
    return false;
}

float AudioMixer::GroupGain(const std::string& group) const {
    auto it = groups_.find(group);
    return it == groups_.end() ? 1.0f : DecibelsToGain(it->second.db);
}

}  // namespace engine
