// save_note.cpp: taking the store's notices and showing them one after another.
#include "game/ui/save_note.hpp"

#include <deque>

#include "engine/core/time.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/localization.hpp"
#include "engine/services/preferences.hpp"

namespace inkworm {
namespace {

// Notices not yet shown outlive the play scene that took them: a reload must not drop one.
std::deque<engine::PreferenceNotice>& Waiting() {
    static std::deque<engine::PreferenceNotice> waiting;
    return waiting;
}

}  // namespace

std::string SaveNote::TextFor(engine::PreferenceNotice notice) {
    switch (notice) {
        case engine::PreferenceNotice::Repaired:
            return engine::Localization::Get("ui_save_repaired");
        case engine::PreferenceNotice::EntriesLost:
            return engine::Localization::Get("ui_save_lost");
        case engine::PreferenceNotice::Unreadable:
            return engine::Localization::Get("ui_save_unreadable");
        case engine::PreferenceNotice::FromNewerVersion:
            return engine::Localization::Get("ui_save_newer");
        case engine::PreferenceNotice::SaveFailed:
            return engine::Localization::Get("ui_save_failed");
        case engine::PreferenceNotice::SavedAgain:
            return engine::Localization::Get("ui_save_works_again");
    }
    return {};
}

std::string SaveNote::Shown() const {
    return mBox && mBox->activeSelf() && mText ? mText->text : std::string();
}

void SaveNote::Awake() {
    if (mBox) mBox->SetActive(false);
}

void SaveNote::Show(const std::string& text, bool announce) {
    if (mText) mText->text = text;
    if (mBox) mBox->SetActive(true);
    if (announce) engine::Accessibility::Announce(text);
    until_ = engine::Time::timeAsDouble() + kShowSeconds;
    engine::Time::WakeAt(until_);
}

void SaveNote::Update() {
    for (engine::PreferenceNotice n : engine::Preferences::TakeNotices()) Waiting().push_back(n);
    if (!Shown().empty() && engine::Time::timeAsDouble() < until_) return;
    if (!Waiting().empty()) {
        Show(TextFor(Waiting().front()), true);
        Waiting().pop_front();
        return;
    }
    // While saving fails the line stays, so nothing on screen lets the player think the
    // progress is kept; it was said aloud once already.
    if (engine::Preferences::LastSaveFailed()) {
        const std::string failed = TextFor(engine::PreferenceNotice::SaveFailed);
        if (Shown() != failed) Show(failed, false);
        return;
    }
    if (mBox && mBox->activeSelf()) mBox->SetActive(false);
}

}  // namespace inkworm
