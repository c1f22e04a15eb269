// tutorial_controller.hpp: the first levels' lessons, each shown once: painting on level 1 (the
// hand taps the snake's head and slides right until the head moves into a new cell), the
// colour rule on level 2 (until that level is won), and backing out by the tail on level 3
// (after the first head move, the hand presses the tail, until the tail moves or the level is
// won). Each lesson's words stand in the play screen's lesson panel, are read to the screen
// reader, and a press on the panel's button skips the lesson; a lesson done or skipped is
// stored in the player's data and never shown again.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"

namespace engine {
class UiText;
class Button;
}  // namespace engine

namespace inkworm {

class Grid;
class Hand;

class TutorialController : public engine::Component {
  public:
    // One bit each in the stored "LessonsDone".
    enum class Lesson : std::int32_t { None = 0, Painting = 1, Colours = 2, Tail = 4 };
    static bool Done(Lesson lesson);
    // The table term of a lesson's words.
    static const char* Term(Lesson lesson);

    // The controller of the running scene; empty once it goes with its scene.
    static inline engine::Ref<TutorialController> Instance;

    // The scene's board; looked up at Start (or when the tutorial runs) when the scene did not
    // set it, because the game controller fills the board only at its own Start.
    engine::Ref<Grid> mGrid;
    // The hand, on its own object, hidden while no tutorial runs.
    engine::Ref<Hand> mHand;
    // The play screen's lesson panel, its words, and the header it stands in for; the panel's
    // button (set by the scene) calls Skip.
    engine::SceneObject* lessonPanel = nullptr;
    engine::UiText* lessonText = nullptr;
    engine::SceneObject* mHeader = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Level 1's lesson: shows the hand and loops its tap near the snake's head until the first
    // put-down. Nothing when the lesson is done.
    void RunStartTutorial();
    void onHeadStepped();
    // Ends the lesson on show and stores it as done.
    void Skip();
    Lesson Showing() const { return showing_; }

  private:
    void OnLevelLoaded(int levelNumber);
    void OnLevelEnded(int levelNumber, bool won);
    void OnTailWasMoved();
    void Show(Lesson lesson);
    // Stores the lesson on show as done, stops the hand and hides the panel.
    void Finish();
    Grid* TheGrid();

    Lesson showing_ = Lesson::None;
    bool tailAfterFirstMove_ = false;

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
