// dialog.cpp: the dialog stack, its notifications and the two animated kinds of dialog.
#include "game/ui/dialog.hpp"

#include <algorithm>
#include <functional>

#include "engine/core/application.hpp"
#include "engine/services/accessibility.hpp"

namespace inkworm {
namespace {
engine::Tween FadeGroup(engine::CanvasGroup& group, float to, double seconds) {
    engine::CanvasGroup* g = &group;
    return engine::Tweens::To(std::function<float()>([g] { return g->alpha; }),
                              std::function<void(float)>([g](float a) { g->alpha = a; }), to,
                              seconds)
        .SetTarget(group);
}
}  // namespace

void Dialog::Awake() {
    Created();
}

void Dialog::Created() {
    gameObject().SetActive(false);
    dialogs.push_back(this);
}

void Dialog::OnDestroy() {
    std::erase(activeDialogs, this);
    std::erase(dialogs, this);
    engine::Application::SetBackWanted(!activeDialogs.empty());
}

void Dialog::OpenDialog() {
    // A second entry for a dialog already up would outlive its closing and keep play paused
    // with nothing on screen (the back key, held, asks for its dialog on every frame).
    if (isOpened) return;
    isOpened = true;
    activeDialogs.push_back(this);
    // The back key closes an open dialog: a page keeps the next back gesture for it.
    engine::Application::SetBackWanted(true);
    openDialogAnimation();
    Action_WasOpened.Raise(mDialogName);
}

void Dialog::openDialogAnimation() {
    gameObject().SetActive(true);
}

void Dialog::CloseDialog() {
    auto it = std::find(activeDialogs.begin(), activeDialogs.end(), this);
    if (it != activeDialogs.end()) activeDialogs.erase(it);
    // The close that empties the stack says so, once: a handler of this close may close the
    // last other dialog itself (the pause note goes with the menu under it).
    const bool last = activeDialogs.empty();
    engine::Application::SetBackWanted(!last);
    isOpened = false;
    closeDialogAnimation();
    Action_WasClosed.Raise(mDialogName);
    if (last && activeDialogs.empty()) Action_AllWereClosed.Raise();
}

void Dialog::closeDialogAnimation() {
    gameObject().SetActive(false);
}

void Dialog::OpenDialog(const std::string& name) {
    if (!activeDialogs.empty() && activeDialogs.back()->gameObject().name() == name) return;
    for (Dialog* d : dialogs) {
        if (d->mDialogName == name) {
            d->OpenDialog();
            return;
        }
    }
}

void Dialog::CloseDialog(const std::string& name) {
    for (Dialog* d : dialogs) {
        if (d->mDialogName == name) {
            d->CloseDialog();
            return;
        }
    }
}

void Dialog::CloseAllDialogs() {
    while (!activeDialogs.empty()) activeDialogs.front()->CloseDialog();
    activeDialogs.clear();
}

void PopUpDialog::openDialogAnimation() {
    // A fade-out still running would hide the dialog just opened.
    animation_.Kill();
    gameObject().SetActive(true);
    transform().SetLocalPosition({0, 0, 0});
    if (mDialog) mDialog->SetLocalPosition({0, -80, 0});
    if (canvasGroup) {
        canvasGroup->alpha = 0;
        canvasGroup->blocksRaycasts = true;
    }
    animation_ = engine::Tweens::NewSequence();
    if (canvasGroup) animation_.Append(FadeGroup(*canvasGroup, 1, 0.5));
    // The slide only decorates: with less motion asked for, the panel fades in where it ends.
    if (mDialog && engine::Accessibility::ReducedMotion())
        mDialog->SetLocalPosition({0, 80, 0});
    else if (mDialog)
        animation_.Join(engine::Tweens::LocalMove(*mDialog, {0, 80, 0}, 0.5));
    animation_.SetTarget(gameObject());
}

void PopUpDialog::closeDialogAnimation() {
    animation_.Kill();
    engine::SceneObject* self = &gameObject();
    // A closing dialog lets presses through, so its buttons cannot close it a second time.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
    animation_ = engine::Tweens::NewSequence();
    if (canvasGroup)
        animation_.Append(FadeGroup(*canvasGroup, 0, 0.5));
    else
        animation_.AppendInterval(0.5);
    animation_.OnComplete([self] { self->SetActive(false); }).SetTarget(gameObject());
}

void JumpingDialog::openDialogAnimation() {
    animation_.Kill();
    gameObject().SetActive(true);
    transform().SetLocalPosition({0, 0, 0});
    if (canvasGroup) canvasGroup->alpha = 0;
    animation_ = engine::Tweens::NewSequence();
    if (canvasGroup) animation_.Append(FadeGroup(*canvasGroup, 1, 0.04));
    if (mDialog && !engine::Accessibility::ReducedMotion()) {
        animation_.Append(engine::Tweens::Scale(*mDialog, {1.02f, 1.02f, 1}, 0.04));
        animation_.Append(engine::Tweens::Scale(*mDialog, {1, 1, 1}, 0.06));
    }
    animation_.SetTarget(gameObject());
}

}  // namespace inkworm
