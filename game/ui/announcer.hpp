// announcer.hpp: the play scene as a screen reader hears it: the level when it starts, the
// painted count after each move, refused moves, the verdict's floating message (PopUpText
// announces that itself) and each dialog as it opens, with its title and buttons. All words come
// from the language tables; the engine's accessibility service carries them to the platform.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.hpp"

namespace inkworm {

class Grid;

class Announcer : public engine::Component {
  public:
    // "Level 12: 5 by 4 board, 20 cells".
    static std::string LevelText(int levelNumber, const Grid& grid);
    // "painted 7 of 20".
    static std::string PaintedText(int painted, int cells);
    // The dialog's title and messages, then "Buttons:" and what each reachable button says.
    static std::string DialogText(const std::string& dialogName);
    // Board cells, and those painted.
    static int CellCount(const Grid& grid);
    static int PaintedCount(const Grid& grid);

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

    Grid* grid_ = nullptr;
    int lastPainted_ = -1;
    std::uint64_t seenStateChanges_ = 0;  // GridCell::StateChanges() when last counted
};

}  // namespace inkworm
