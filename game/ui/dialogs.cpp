// dialogs.cpp: what the concrete dialogs do with the player's switches, the localized
// messages and the game controller.
#include "game/ui/dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/address_opener.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"
#include "engine/services/share.hpp"
#include "engine/services/wall_clock.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/widgets.hpp"
#include "game/data/balance.hpp"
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

// A word to the player after a dialog closed, as the floating message over the board.
void ShowNote(const std::string& text) {
    PopUpText* popUp = PopUpText::instance.get();
    if (!popUp) return;
    glm::vec2 at{0, 0};
    if (engine::Camera* cam = engine::Camera::main()) at = glm::vec2(cam->gameObject().position());
    popUp->Show(text, at);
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
    Show(soundsOnOffIcon, !PlayerData::IsMusicOn());
    Show(vibroOnOffIcon, !PlayerData::IsVibrationOn());
    Show(shareProgressOnOffIcon, !PlayerData::ShareProgress());
    PopUpDialog::OpenDialog();
}

void MenuDialog::ChangeSounds() {
    bool on = !PlayerData::IsMusicOn();
    PlayerData::SetIsMusicOn(on);
    Show(soundsOnOffIcon, !on, true);
    ActionController::ChangeSoundsState.Raise(on);
}

void MenuDialog::ChangeVibro() {
    bool on = !PlayerData::IsVibrationOn();
    PlayerData::SetIsVibrationOn(on);
    Show(vibroOnOffIcon, !on, true);
}

void MenuDialog::ChangeShareProgress() {
    bool on = !PlayerData::ShareProgress();
    PlayerData::SetShareProgress(on);
    Show(shareProgressOnOffIcon, !on, true);
}

void MenuDialog::Exit() {
    engine::Application::Quit();
}

// The message is written on every opening rather than when the panel becomes active: a dialog
// reopened during its 0.5 s close fade is still active and would keep its old message.
void RateUsDialog::OpenDialog() {
    if (!isOpened) WriteMessage();
    PopUpDialog::OpenDialog();
}

void RateUsDialog::WriteMessage() {
    if (!info) return;
    info->text =
        ListExtensions::GetRandomOrDefault(Split(engine::Localization::Get("rateUsInfo"), ';'));
}

void RateUsDialog::Rate() {
    CloseDialog();
    std::string error;
    if (!engine::AddressOpener::Open(Balance::RateUrl(), error)) {
        engine::Log::Warning("rate: " + error);
        ShowNote(engine::Localization::Get("rateFailed"));
        return;
    }
    PlayerData::SetNeedRateUs(false);
    ActionController::RateUsDialogRateClick.Raise();
    ShowNote(engine::Localization::Get("rateThanks"));
}

void RateUsDialog::Later() {
    ActionController::RateUsDialogLaterClick.Raise();
    CloseDialog();
}

void ProgressInfoDialog::OpenDialog() {
    const bool wasOpen = isOpened;
    // Asked first, so the message can say the answer is on its way.
    RankReporter::ReportLevel(PlayerData::LevelNumber());
    if (!wasOpen) WriteMessage();
    if (shareButton) shareButton->SetActive(engine::Share::IsAvailable());
    PopUpDialog::OpenDialog();
}

void ProgressInfoDialog::Created() {
    PopUpDialog::Created();
    // New figures rewrite the message while the dialog is up; closed, it is written on opening.
    ranksSubscription_ = RankReporter::RanksChanged.Subscribe(
        [this] {
            if (isOpened) WriteMessage();
        },
        this);
}

void ProgressInfoDialog::OnDestroy() {
    RankReporter::RanksChanged.Unsubscribe(ranksSubscription_);
    PopUpDialog::OnDestroy();
}

void ProgressInfoDialog::ShareRank() {
    const std::string text = rank_words::ShareText(PlayerData::LevelNumber(), StoredFigures(),
                                                   engine::Application::Facts().pageAddress);
    CloseDialog();
    try {
        ShareAndroid::Share(engine::Localization::Get("progressShareTitle"), text);
    } catch (const std::exception& e) {
        engine::Log::Info(e.what());
        return;
    }
    if (engine::Share::CopiesToClipboard())
        ShowNote(engine::Localization::Get("progressShareCopied"));
}

RankFigures ProgressInfoDialog::StoredFigures() {
    RankFigures figures;
    figures.allPlayers = PlayerData::AllPlayers();
    figures.playersAhead = PlayerData::PlayersAhead();
    // Figures kept before their time was (a save of an older version) have no known age.
    if (const std::int64_t at = PlayerData::RanksTime(); at > 0)
        figures.ageSeconds = std::max<std::int64_t>(0, engine::WallClock::UnixSeconds() - at);
    return figures;
}

RankExchange ProgressInfoDialog::Exchange() {
    if (RankReporter::ServiceUrl().empty()) return RankExchange::NoService;
    if (!PlayerData::ShareProgress()) return RankExchange::SharingOff;
    if (RankReporter::InFlight() > 0) return RankExchange::Asking;
    return RankReporter::LastFailed() ? RankExchange::Unreachable : RankExchange::Answered;
}

void ProgressInfoDialog::WriteMessage() {
    if (!info) return;
    std::string text = rank_words::Message(StoredFigures(), Exchange());
    if (text == info->text) return;
    info->text = std::move(text);
    if (isOpened) engine::Accessibility::Announce(info->text);
}

void ExitDialog::OpenDialog() {
    if (info)
        info->text = engine::Localization::Get(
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
    if (isOpened && name != mDialogName) CloseDialog();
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
