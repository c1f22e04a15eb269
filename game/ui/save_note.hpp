// save_note.hpp: the short line at the foot of the play screen that tells the player what
// became of the saves: progress not saved (and tried again at the next save), saved again, a
// damaged, unreadable or newer save file. It never blocks play.
#pragma once

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/services/preference_backend.hpp"
#include "engine/ui/widgets.hpp"

namespace inkworm {

class SaveNote : public engine::Component {
  public:
    // How long one notice stays, in seconds of game time.
    static constexpr double kShowSeconds = 5;

    engine::UiText* mText = nullptr;
    // Shown while there is something to say.
    engine::SceneObject* mBox = nullptr;

    // The player's words for a notice, in the current language.
    static std::string TextFor(engine::PreferenceNotice notice);
    // What the line shows now; empty while hidden.
    std::string Shown() const;

    void Awake() override;
    void Update() override;

  private:
    void Show(const std::string& text, bool announce);

    double until_ = 0;
};

}  // namespace inkworm
