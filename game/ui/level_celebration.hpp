// level_celebration.hpp: the verdict as a moment on the board. A win lets the body leave tail
// first, so the painted board shows: each segment lifts and fades, the cell under it flashes
// its colour and throws a few light sparks, and then the level-complete text pops in. A failure
// marks the segments resting on a wrong colour and the cells left empty before its message.
// Everything fits in the waits that follow the verdict (2.5 s to the fade, 1.5 s to the restart).
// With less motion asked for, nothing lifts, swells, pulses or flies: it only fades.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

class Grid;

class LevelCelebration : public engine::Component {
  public:
    // One segment's lift and fade, and the time by which the whole body has left (a long
    // snake's segments leave closer together).
    static constexpr double kLeaveSeconds = 0.28;
    static constexpr double kBodySeconds = 1.0;
    static constexpr double kLongestGap = 0.06;
    // A painted cell's flash and its sparks, from its segment's start.
    static constexpr double kFlashAfter = 0.12;
    static constexpr double kFlashSeconds = 0.4;
    static constexpr double kSparkSeconds = 0.5;
    static constexpr int kSparksPerCell = 5;
    // The text pops in this long after the head has left.
    static constexpr double kTextAfterBody = 0.05;
    // A failure's marks pulse this long; its message comes after kMarksBeforeText.
    static constexpr double kMarkSeconds = 1.2;
    static constexpr double kMarksBeforeText = 0.45;

    // Set by the scene: the pictures and where they draw.
    std::string sparkTexture;
    std::string flashTexture;
    std::string markTexture;
    int flashSortingOrder = 0;
    int sparkSortingOrder = 0;
    int markSortingOrder = 0;

    void Awake() override;
    void OnDestroy() override;

    // Seconds from the verdict to the text, as the last verdict scheduled it (tests, tools).
    double TextDelay() const { return textDelay_; }
    // Seconds from the verdict until everything this component started has ended.
    double Length() const { return length_; }

  private:
    void OnLevelEnded(int levelNumber, bool isWin);
    void Celebrate(Grid& grid);
    void MarkMistakes(Grid& grid);
    void Flash(glm::vec2 at, glm::vec4 colour, double delay, bool still);
    void Mark(glm::vec2 at, glm::vec4 colour);
    engine::SceneObject& Effect(const char* name, glm::vec2 at, const std::string& texture,
                                glm::vec4 colour, float size, int sortingOrder);

    double textDelay_ = 0;
    double length_ = 0;

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
