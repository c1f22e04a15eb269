// dialog.hpp: the dialog manager. Every modal panel registers under its name, opens and closes
// by name from anywhere, keeps a stack of open panels and announces each change, which the
// game controller uses to pause play while any panel is up.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/ui/rect_box.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

class Dialog : public engine::Component {
  public:
    std::string mDialogName;
    bool isOpened = false;

    // Survive scene loads and the hub's Clear.
    static inline GameEvent<const std::string&> Action_WasOpened;
    static inline GameEvent<const std::string&> Action_WasClosed;
    static inline GameEvent<> Action_AllWereClosed;
    // Every living dialog in creation order, and the open ones oldest first.
    static inline std::vector<Dialog*> dialogs;
    static inline std::vector<Dialog*> activeDialogs;

    // Does nothing for a dialog that is open already: each open dialog has one stack entry.
    virtual void OpenDialog();
    virtual void openDialogAnimation();
    // Runs in full for a dialog that is not open, too.
    virtual void CloseDialog();
    virtual void closeDialogAnimation();

    // Does nothing when the topmost open dialog's object is named `name`.
    static void OpenDialog(const std::string& name);
    static void CloseDialog(const std::string& name);
    static void CloseAllDialogs();

    void Awake() override;
    void OnDestroy() override;

  protected:
    // The creation step: hides the dialog and registers it. Subclasses extend it.
    virtual void Created();
};

// Fades in while the panel slides up; fades out, then hides.
class PopUpDialog : public Dialog {
  public:
    engine::SceneObject* mDialog = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void openDialogAnimation() override;
    void closeDialogAnimation() override;

  protected:
    engine::Sequence animation_;
};

// A quick fade and a small bounce of the panel; closes at once.
class JumpingDialog : public Dialog {
  public:
    engine::SceneObject* mDialog = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;

    void openDialogAnimation() override;

  private:
    engine::Sequence animation_;
};

}  // namespace inkworm
