// tutorial_controller.hpp: the first level's lesson: the hand taps the snake's head and slides
// right until the player has dragged the head into a new cell.
#pragma once

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

class Grid;
class Hand;

class TutorialController : public engine::Component {
  public:
    // The controller of the running scene; empty once it goes with its scene.
    static inline engine::Ref<TutorialController> Instance;

    // The scene's board; looked up at Start (or when the tutorial runs) when the scene did not
    // set it, because the game controller fills the board only at its own Start.
    engine::Ref<Grid> m_Grid;
    // The hand, on its own object, hidden while no tutorial runs.
    engine::Ref<Hand> m_Hand;

    void Awake() override;
    void Start() override;

    // Shows the hand and loops its tap near the snake's head until the first put-down.
    void RunStartTutorial();
    void onHeadStepped();

  private:
    bool running_ = false;
};

}  // namespace inkworm
