// dialogs.hpp: the play scene's concrete dialogs: the menu with the sound and vibration
// switches, rate us, the player's ranking, and the exit, back-to-menu, restart and tutorial
// confirmations.
#pragma once

#include <string>

#include "engine/ui/widgets.hpp"
#include "game/ui/dialog.hpp"
#include "game/ui/rank_words.hpp"

namespace inkworm {

class MenuDialog : public PopUpDialog {
  public:
    engine::UiImage* soundsOnOffIcon = nullptr;
    engine::UiImage* vibroOnOffIcon = nullptr;

    void OpenDialog() override;
    void ChangeSounds();
    void ChangeVibro();
    void Exit();
    engine::UiImage* shareProgressOnOffIcon = nullptr;

    void RateUs() {}
    void Share() {}
    // The "Share progress for ranking" switch; turning it off deletes nothing stored.
    void ChangeShareProgress();
};

class RateUsDialog : public PopUpDialog {
  public:
    engine::UiText* info = nullptr;

    // Writes a fresh message, also when reopened while its close still fades.
    void OpenDialog() override;
    // A message picked at random from the "rateUsInfo" texts.
    void WriteMessage();
    // Opens the balance's "RateUrl" in the browser and thanks the player (or says it could not).
    void Rate();
    void Later();
};

class ProgressInfoDialog : public PopUpDialog {
  public:
    engine::UiText* info = nullptr;
    // Shown only where the platform can share.
    engine::SceneObject* shareButton = nullptr;

    // Asks the rank service for fresh figures and writes the message for what is known now,
    // also when reopened while its close still fades; the message follows the answer.
    void OpenDialog() override;
    // Writes the message; while the dialog is open a changed message is also said to a
    // screen reader, so it hears what the screen shows.
    void WriteMessage();
    // Sends the share message through the platform's share service and closes the dialog;
    // where the text went to the clipboard, a floating text says so.
    void ShareRank();
    // The stored figures with their age, and where they stand with the service.
    static RankFigures StoredFigures();
    static RankExchange Exchange();

    void OnDestroy() override;

  protected:
    void Created() override;

  private:
    int ranksSubscription_ = 0;
};

class ExitDialog : public PopUpDialog {
  public:
    // Says the progress is saved only while the saves reach the store.
    engine::UiText* info = nullptr;

    void OpenDialog() override;
    void Exit();
    void Close() { CloseDialog(); }
};

// The pause note that the back key lays over the menu. It is only a note: presses around its
// panel reach the menu under it, and it goes when that menu closes or another dialog opens.
class BackToMenuDialog : public PopUpDialog {
  public:
    // Back to the menu under it.
    void Back() { CloseDialog(); }
    void Close() { CloseDialog(); }
    // Back to the level: the menu goes too.
    void Continue();

    void OnDestroy() override;

  protected:
    void Created() override;

  private:
    void OnOtherDialog(const std::string& name);
};

class RestartDialog : public PopUpDialog {
  public:
    void Restart();
};

class TutorialDialog : public PopUpDialog {};

}  // namespace inkworm
