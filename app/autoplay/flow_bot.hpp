// flow_bot.hpp: the autoplay bot over the whole game: boot scene, the game controller's own
// level start and verdict, the stored level number, the fade and the reload between levels.
#pragma once

#include <functional>
#include <string>

#include "app/autoplay/autoplay_bot.hpp"

namespace inkworm::autoplay {

struct FlowOptions {
    int from = 1;
    int to = 1;
    float step = 0.2f;
    // Game seconds a level may take from its scene load to the next one's before it counts
    // as stuck.
    double levelTimeout = 30;
    // On every level but the first (whose hint button is hidden), press the hint button
    // before any move and play on from where the hint left the head.
    bool hint = false;
    // Play by key presses instead of the pointer.
    bool keys = false;
};

class FlowBot {
  public:
    explicit FlowBot(engine::HeadlessEngine& headless) : h_(headless), bot_(headless) {}

    // Stores `level`, loads the boot scene and steps until the game controller has built the
    // level and play is open. False (with `why`) when the game never got there.
    bool Boot(int level, std::string& why);
    // Plays the level the current scene built through the pointer, then waits for the win to
    // store the next number, fade and reload into a playable scene.
    LevelResult PlayCurrent(const FlowOptions& options);

    // True once the play scene's game controller has built a level and nothing holds input.
    static bool Playable();
    // Presses and releases the hint button at its rect's centre, waits for HintEnded and for
    // input to resume, and returns how many walk squares the head was taken through; -1 (with
    // `why`) when the hint did not run as it should.
    int RunHint(double seconds, std::string& why);
    // How many walk squares a hint has taken the head through, read from the head's square;
    // -1 when the head stands on none of them.
    static int WalkSquaresHinted(const Grid& grid);
    // Steps until `done` holds or `seconds` of game time pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, double seconds);

    // Steps frames until `done` holds or `realSeconds` of wall-clock time pass.
    bool StepUntilAnswered(const std::function<bool()>& done, double realSeconds);
    // With a rank service set: opens the progress dialog, waits for the service's answers and
    // prints the player id, the stored figures and the dialog's message ("rank: ..." lines).
    void ReportRanks();

    Bot& bot() { return bot_; }

  private:
    engine::HeadlessEngine& h_;
    Bot bot_;
};

// The whole --flow run: one line per level on stdout, then "won K/N levels"; checks the stored
// number from disk at the end. Returns the process exit status.
int RunFlow(const FlowOptions& options);

}  // namespace inkworm::autoplay
