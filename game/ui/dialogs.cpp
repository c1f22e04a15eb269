// dialogs.cpp: what the concrete dialogs do with the player's switches, the localized
// messages and the game controller.
#include "game/ui/dialogs.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/services/share.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/widgets.hpp"
#include "game/data/player_data.hpp"
#include "game/data/rank_reporter.hpp"
#include "game/events/action_controller.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/initiate.hpp"
#include "game/ui/pop_up_text.hpp"
#include "game/util/list_extensions.hpp"
#include "game/util/share_android.hpp"

namespace inkworm {
namespace {
// A switch's off-slash; the switch also tells a screen reader its state ("Sound: off"), and
// when `say` (the player flipped it) says so at once.
void Show(engine::UiImage* icon, bool shown, bool say = false) {
    if (!icon) return;
    icon->gameObject().SetActive(shown);
    for (engine::SceneObject* o = icon->gameObject().parent(); o; o = o->parent()) {
        auto* button = o->GetComponent<engine::Button>();
        if (!button) continue;
        button->accessibleName.clear();
        const std::string caption = engine::UiFocus::LabelOf(*button);
        button->accessibleName =
            caption + ": " + engine::Localization::Get(shown ? "a11y_off" : "a11y_on");
        if (say) engine::Accessibility::Announce(button->accessibleName);
        return;
    }
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}
}  // namespace

void MenuDialog::OpenDialog() {
    Show(m_soundsOnOffIcon, !PlayerData::IsMusicOn());
    Show(m_vibroOnOffIcon, !PlayerData::IsVibrationOn());
    Show(m_shareProgressOnOffIcon, !PlayerData::ShareProgress());
    PopUpDialog::OpenDialog();
}

void MenuDialog::ChangeSounds() {
    bool on = !PlayerData::IsMusicOn();
    PlayerData::SetIsMusicOn(on);
    Show(m_soundsOnOffIcon, !on, true);
    ActionController::ChangeSoundsState.Raise(on);
}

void MenuDialog::ChangeVibro() {
    bool on = !PlayerData::IsVibrationOn();
    PlayerData::SetIsVibrationOn(on);
    Show(m_vibroOnOffIcon, !on, true);
}

void MenuDialog::ChangeShareProgress() {
    bool on = !PlayerData::ShareProgress();
    PlayerData::SetShareProgress(on);
    Show(m_shareProgressOnOffIcon, !on, true);
}

void MenuDialog::Exit() {
    engine::Application::Quit();
}

// The message is written on every opening rather than when the panel becomes active: a dialog
// reopened during its 0.5 s close fade is still active and would keep its old message.
void RateUsDialog::OpenDialog() {
    if (!IsOpened) WriteMessage();
    PopUpDialog::OpenDialog();
}

void RateUsDialog::WriteMessage() {
    if (!m_Info) return;
    m_Info->text =
        ListExtensions::GetRandomOrDefault(Split(engine::Localization::Get("rateUsInfo"), ';'));
}

void RateUsDialog::Rate() {
    PlayerData::SetNeedRateUs(false);
    ActionController::RateUsDialogRateClick.Raise();
    CloseDialog();
}

void RateUsDialog::Later() {
    ActionController::RateUsDialogLaterClick.Raise();
    CloseDialog();
}

void ProgressInfoDialog::OpenDialog() {
    if (!IsOpened) WriteMessage();
    if (m_ShareButton) m_ShareButton->SetActive(engine::Share::IsAvailable());
    PopUpDialog::OpenDialog();
    RankReporter::ReportLevel(PlayerData::LevelNumber());
}

void ProgressInfoDialog::Created() {
    PopUpDialog::Created();
    // New figures rewrite the message while the dialog is up; closed, it is written on opening.
    ranksSubscription_ = RankReporter::RanksChanged.Subscribe(
        [this] {
            if (IsOpened) WriteMessage();
        },
        this);
}

void ProgressInfoDialog::OnDestroy() {
    RankReporter::RanksChanged.Unsubscribe(ranksSubscription_);
    PopUpDialog::OnDestroy();
}

void ProgressInfoDialog::ShareRank() {
    const std::string text = ShareMessage(PlayerData::LevelNumber(), PlayerData::AllPlayers(),
                                          PlayerData::PlayersAhead());
    CloseDialog();
    try {
        ShareAndroid::Share(engine::Localization::Get("progressShareTitle"), text);
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
        return;
    }
    if (engine::Share::CopiesToClipboard())
        if (PopUpText* popUp = PopUpText::instance.get()) {
            glm::vec2 at{0, 0};
            if (engine::Camera* cam = engine::Camera::main())
                at = glm::vec2(cam->gameObject().position());
            popUp->Show(engine::Localization::Get("progressShareCopied"), at);
        }
}

std::string ProgressInfoDialog::ShareMessage(int level, int allPlayers, int playersAhead) {
    std::string text;
    if (playersAhead < 1 || allPlayers < playersAhead) {
        text = engine::Localization::Get("progressShareLevel");
    } else {
        // Players behind (at or below this level, the player not counted) out of all.
        const long long behind = static_cast<long long>(allPlayers) - playersAhead;
        const long long percent = std::llround(100.0 * static_cast<double>(behind) / allPlayers);
        text = engine::Localization::Get("progressShare");
        if (auto at = text.find("{1}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(percent));
    }
    if (auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(level));
    return text;
}

void ProgressInfoDialog::WriteMessage() {
    if (m_Info)
        m_Info->text = ProgressMessage(PlayerData::AllPlayers(), PlayerData::PlayersAhead());
}

std::string ProgressInfoDialog::ProgressMessage(int allPlayers, int playersAhead) {
    // Without a positive player count there is no share to show (it would read "inf%").
    if (playersAhead < 2 || allPlayers <= 0) return engine::Localization::Get("progressInfo2");
    float a = static_cast<float>(allPlayers);
    float p = (1.0f - static_cast<float>(allPlayers - playersAhead + 1) / a) * 100.0f;
    double r = std::nearbyint(static_cast<double>(p));  // the default rounding: halves to even
    char buffer[64];
    if (static_cast<double>(p) - r <= 0.01)
        std::snprintf(buffer, sizeof buffer, "%.0f", r);
    else
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(p));
    std::string percent = std::string(buffer) + "%";
    std::string text = engine::Localization::Get("progressInfo");
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, percent);
    return text + std::to_string(playersAhead - 1);
}

void ExitDialog::OpenDialog() {
    if (m_Info)
        m_Info->text = engine::Localization::Get(
            engine::Preferences::LastSaveFailed() ? "ui_exit_text_unsaved" : "ui_exit_text");
    PopUpDialog::OpenDialog();
}

void ExitDialog::Exit() {
    engine::Application::Quit();
}

void BackToMenuDialog::Created() {
    PopUpDialog::Created();
    Action_WasOpened.Add(this, &BackToMenuDialog::OnOtherDialog);
    Action_WasClosed.Add(this, &BackToMenuDialog::OnOtherDialog);
}

void BackToMenuDialog::OnDestroy() {
    Action_WasOpened.Remove(this, &BackToMenuDialog::OnOtherDialog);
    Action_WasClosed.Remove(this, &BackToMenuDialog::OnOtherDialog);
    PopUpDialog::OnDestroy();
}

void BackToMenuDialog::OnOtherDialog(const std::string& name) {
    if (IsOpened && name != m_DialogName) CloseDialog();
}

void BackToMenuDialog::Continue() {
    CloseDialog();
    CloseAllDialogs();
}

void RestartDialog::Restart() {
    if (GameController* controller = GameController::Instance.get()) controller->LoadLevel();
    // The menu behind goes too, so it does not show again before the reload; the screen
    // darkens as the restart button's does, covered within a quarter second, well before the
    // reload half a second on. The fade's own reload request dies with this level's controller.
    CloseDialog();
    CloseAllDialogs();
    Initiate::Fade("PlayScene", glm::vec4(0, 0, 0, 1), 4);
}

}  // namespace inkworm
