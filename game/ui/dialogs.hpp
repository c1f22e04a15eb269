// dialogs.hpp: the play scene's concrete dialogs: the menu with the sound and vibration
// switches, rate us, the player's ranking, and the exit, back-to-menu, restart and tutorial
// confirmations.
#pragma once

#include <string>

#include "engine/ui/widgets.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

class MenuDialog : public PopUpDialog {
  public:
    engine::UiImage* m_soundsOnOffIcon = nullptr;
    engine::UiImage* m_vibroOnOffIcon = nullptr;

    void OpenDialog() override;
    void ChangeSounds();
    void ChangeVibro();
    void Exit();
    void RateUs() {}
    void Share() {}
};

class RateUsDialog : public PopUpDialog {
  public:
    engine::UiText* m_Info = nullptr;

    // Writes a fresh message, also when reopened while its close still fades.
    void OpenDialog() override;
    // A message picked at random from the "rateUsInfo" texts.
    void WriteMessage();
    void Rate();
    void Later();
};

class ProgressInfoDialog : public PopUpDialog {
  public:
    engine::UiText* m_Info = nullptr;

    // Writes the message for the stored counts, also when reopened while its close still fades.
    void OpenDialog() override;
    void WriteMessage();
    // The message for `allPlayers` players of whom `playersAhead` are ahead.
    static std::string ProgressMessage(int allPlayers, int playersAhead);
};

class ExitDialog : public PopUpDialog {
  public:
    void Exit();
    void Close() { CloseDialog(); }
};

class BackToMenuDialog : public PopUpDialog {
  public:
    void Back() { CloseDialog(); }
    void Close() { CloseDialog(); }
};

class RestartDialog : public PopUpDialog {
  public:
    void Restart();
};

class TutorialDialog : public PopUpDialog {};

}  // namespace inkworm
