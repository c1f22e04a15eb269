// tutorial_controller.cpp: the lessons of the first levels: when each starts, what the hand
// shows, what ends it, and the stored record that keeps it from being shown twice.
#include "game/tutorial/tutorial_controller.hpp"

#include <glm/glm.hpp>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/rules/position.hpp"
#include "game/snake/snake.hpp"
#include "game/tutorial/hand.hpp"
#include "game/util/component_extensions.hpp"

namespace inkworm {
namespace {

// A little up and to the left of a square's centre, where a finger would cover it.
constexpr glm::vec3 kFingerOffset{-0.25f, 0.25f, 0};

}  // namespace

bool TutorialController::Done(Lesson lesson) {
    return (PlayerData::LessonsDone() & static_cast<std::int32_t>(lesson)) != 0;
}

const char* TutorialController::Term(Lesson lesson) {
    switch (lesson) {
        case Lesson::Painting:
            return "ui_tutorial";
        case Lesson::Colours:
            return "lesson_colours";
        case Lesson::Tail:
            return "lesson_tail";
        case Lesson::None:
            break;
    }
    return "";
}

void TutorialController::Awake() {
    Instance = this;
    hubSubscriptions_.push_back(
        ActionController::LevelLoaded.Subscribe(this, &TutorialController::OnLevelLoaded));
    hubSubscriptions_.push_back(
        ActionController::LevelEnded.Subscribe(this, &TutorialController::OnLevelEnded));
    hubSubscriptions_.push_back(
        ActionController::TailWasMoved.Subscribe(this, &TutorialController::OnTailWasMoved));
}

void TutorialController::Start() {
    if (!mGrid) mGrid = engine::FindObjectOfType<Grid>();
    // The play screen opens level 1 on the lesson's panel; once learnt, it is the header's.
    if (PlayerData::LevelNumber() == 1 && Done(Lesson::Painting) && showing_ == Lesson::None) {
        if (lessonPanel) lessonPanel->SetActive(false);
        if (mHeader) mHeader->SetActive(true);
    }
}

void TutorialController::OnDestroy() {
    ActionController::FigureWasPuttedDown.Remove(this, &TutorialController::onHeadStepped);
}

Grid* TutorialController::TheGrid() {
    if (!mGrid) mGrid = engine::FindObjectOfType<Grid>();
    return mGrid.get();
}

void TutorialController::RunStartTutorial() {
    Grid* grid = TheGrid();
    Snake* head = grid ? grid->snakeHead : nullptr;
    if (!head || !mHand) {
        engine::Log::Warning("The tutorial has no snake head or no hand to show");
        return;
    }
    // A second start while one runs would stack a second hand loop and a second handler
    // that outlives the first put-down.
    if (showing_ != Lesson::None || Done(Lesson::Painting)) return;

    PlayerData::SetNeedTutorial(false);
    Show(Lesson::Painting);
    mHand->gameObject().SetActive(true);
    mHand->StartTap([] {}, head->transform().position() + kFingerOffset);
    ActionController::FigureWasPuttedDown.Add(this, &TutorialController::onHeadStepped);
}

// Level 2 teaches the colours from its start; level 3 the tail once there is a move to undo.
void TutorialController::OnLevelLoaded(int levelNumber) {
    if (levelNumber == 2 && !Done(Lesson::Colours)) {
        ComponentExtensions::Invoke(
            *this,
            [this] {
                if (showing_ == Lesson::None) Show(Lesson::Colours);
            },
            0.5f);
    } else if (levelNumber == 3 && !Done(Lesson::Tail)) {
        tailAfterFirstMove_ = true;
        ActionController::FigureWasPuttedDown.Add(this, &TutorialController::onHeadStepped);
    }
}

void TutorialController::onHeadStepped() {
    ActionController::FigureWasPuttedDown.Remove(this, &TutorialController::onHeadStepped);
    if (showing_ == Lesson::Painting) {
        Finish();
        ActionController::PlayersInfoChanged();
        return;
    }
    if (!tailAfterFirstMove_ || showing_ != Lesson::None) return;
    tailAfterFirstMove_ = false;
    Grid* grid = TheGrid();
    if (!grid || !mHand) return;
    Show(Lesson::Tail);
    const Square tail = grid->Rules().Tail();
    const glm::vec3 at(static_cast<float>(tail[0]), static_cast<float>(tail[1]), 0);
    mHand->gameObject().SetActive(true);
    mHand->StartTapAndHold([] {}, [] {}, at + kFingerOffset);
}

void TutorialController::OnTailWasMoved() {
    if (showing_ == Lesson::Tail) Finish();
}

// Seen through to a win, the lesson on show has done its work.
void TutorialController::OnLevelEnded(int, bool won) {
    if (won && showing_ != Lesson::None) Finish();
}

void TutorialController::Skip() {
    if (showing_ == Lesson::None) return;
    ActionController::FigureWasPuttedDown.Remove(this, &TutorialController::onHeadStepped);
    Finish();
}

void TutorialController::Show(Lesson lesson) {
    showing_ = lesson;
    ActionController::TutorialStarted();
    const std::string words = engine::Localization::Get(Term(lesson));
    if (lessonText) lessonText->text = words;
    if (lessonPanel) lessonPanel->SetActive(true);
    if (mHeader) mHeader->SetActive(false);
    engine::Accessibility::Announce(words);
}

void TutorialController::Finish() {
    if (showing_ == Lesson::None) return;
    PlayerData::SetLessonsDone(PlayerData::LessonsDone() | static_cast<std::int32_t>(showing_));
    showing_ = Lesson::None;
    if (mHand) {
        mHand->StopAll();
        mHand->gameObject().SetActive(false);
    }
    if (lessonPanel) lessonPanel->SetActive(false);
    if (mHeader) mHeader->SetActive(true);
}

}  // namespace inkworm
