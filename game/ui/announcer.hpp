// announcer.hpp: the play scene as a screen reader hears it: the level when it starts, the
// painted count and where the head stands after each move (its square, its colour, the squares
// beside it, what is left to paint of each colour), refused moves, the verdict's floating
// message (PopUpText announces that itself) and each dialog as it opens, with its title and
// buttons; on request (the H key, or the play screen's mirrored "where" button) where the head
// stands with the snake's colours. All words come from the language tables; the engine's
// accessibility service carries them to the platform.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

class Grid;
struct BoardReading;

class Announcer : public engine::Component {
  public:
    // "Level 12: 5 by 4 board, 20 cells".
    static std::string LevelText(int levelNumber, const Grid& grid);
    // "painted 7 of 20".
    static std::string PaintedText(int painted, int cells);
    // The dialog's title and messages, then "Buttons:" and what each reachable button says.
    static std::string DialogText(const std::string& dialogName);
    // "Head at row 2, column 3: red circle. Up: wall. Right: free yellow triangle. ...
    // Left to paint: yellow triangle 1." Rows count from the top, columns from the left; with
    // `withSnake`, the snake's colours from the head follow.
    static std::string WhereText(const BoardReading& board, bool withSnake);
    // A colour number's name and shape mark, "red circle".
    static std::string ColorText(int color);
    // Board cells, and those painted.
    static int CellCount(const Grid& grid);
    static int PaintedCount(const Grid& grid);

    // Says where the head stands, with the snake's colours (the H key, the "where" button).
    void SayWhere();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void OnLoadLevel(int levelNumber);
    void OnMoveWasStopped();
    void OnMoveWasRefused(bool isHead, int x, int y);
    void OnDialogOpened(const std::string& name);
    // Announces the painted count when it changed since the last announcement.
    void AnnouncePainted();
    // Announces where the head stands when it moved since the last announcement.
    void AnnounceWhereIfMoved();

    Grid* grid_ = nullptr;
    glm::ivec2 lastHead_{-1, -1};
    int lastPainted_ = -1;
    std::uint64_t seenStateChanges_ = 0;  // GridCell::StateChanges() when last counted

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
