// position.hpp: the rules of the puzzle on a plain value: the board's squares and colours, which
// cells are painted, and the snake's segments; the two moves (the head steps forward, the tail
// backs out the way the snake came), their undo, and the verdict on a position. Nothing here
// knows the scene: the board and the snake on screen show a Position, and every input, the
// hint and the bots move the snake by asking it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/rules/square.hpp"

namespace inkworm::rules {

// Why a move was refused.
enum class Refusal : std::uint8_t {
    None,      // the move was made
    Edge,      // the square lies outside the board's array
    Wall,      // the square holds no cell (a wall side, the corridor, a gap)
    Neck,      // the head was asked onto the segment right behind it
    Body,      // the square is held by another segment
    NotYet,    // the tail has no square to go back to (no head step made, or back at the start)
    OffTrail,  // the tail may only go back to the square it came from
};
// "edge", "wall", "neck", "body", "not yet", "off trail"; "" for None.
const char* RefusalName(Refusal r);

struct MoveResult {
    Refusal refusal = Refusal::None;
    Square from{0, 0};  // the moving end's square before the move
    Square to{0, 0};    // the square it was asked onto
    bool moved() const { return refusal == Refusal::None; }
};

enum class Outcome : std::uint8_t {
    GoOn,    // the head has a free cell beside it
    Won,     // every cell painted and every body segment on a cell of its own colour
    Failed,  // the head is boxed in, and the board is not solved
};

struct Verdict {
    Outcome outcome = Outcome::GoOn;
    // Every cell is painted.
    bool boardFull = false;
    // GoOn: the free cells beside the head. Failed: the cells left unpainted. Won: empty.
    std::vector<Square> cells;
    // Failed: the body segments (entry numbers, 1 = the neck) that rest on a cell of another
    // colour or on no cell. Otherwise empty.
    std::vector<std::size_t> segments;
};

// A position as plain values that a store can keep: the squares the head entered after the
// level's start, in order, and whether the head has been let go on the square it stands on
// (which paints it). Replayed from the level's start position by Restore.
struct SavedPosition {
    bool started = false;  // the head's own square is painted
    std::vector<Square> walk;
    friend bool operator==(const SavedPosition&, const SavedPosition&) = default;
};

class Position {
  public:
    // No board and no snake: every move is refused (NotYet) and nothing is judged. Entry(),
    // Head() and Tail() need a snake (Length() > 0).
    Position() = default;

    // A board of width x height squares; colours[x * height + y] is the colour (1 to 9) of the
    // cell on (x, y), 0 where there is no cell. The snake's squares head first, with a colour
    // per segment. Every cell starts unpainted. Empty with the reason in `error` when the
    // pieces do not fit (sizes, a segment outside the array, two segments on one square,
    // segments that do not share an edge, a head that stands on no cell).
    static std::optional<Position> Make(std::int32_t width, std::int32_t height,
                                        std::vector<std::int32_t> colours,
                                        const std::vector<Square>& snake,
                                        std::vector<std::int32_t> segmentColours,
                                        std::string* error = nullptr);

    // The board.
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    bool InArray(const Square& s) const {
        return s[0] >= 0 && s[1] >= 0 && s[0] < width_ && s[1] < height_;
    }
    // 0 outside the array and where there is no cell.
    std::int32_t CellColour(const Square& s) const;
    bool HasCell(const Square& s) const { return CellColour(s) != 0; }
    bool Painted(const Square& s) const;
    std::size_t CellCount() const { return cellCount_; }
    std::size_t PaintedCount() const { return paintedCount_; }
    // Every cell, x in the outer order, y in the inner one.
    std::vector<Square> Cells() const;
    std::vector<Square> PaintedCells() const;

    // The snake: entry 0 is the head, entry Length() - 1 the tail.
    std::size_t Length() const { return colours_.size(); }
    Square Entry(std::size_t k) const { return path_[path_.size() - 1 - k]; }
    Square Head() const { return path_.back(); }
    Square Tail() const { return Entry(Length() - 1); }
    std::vector<Square> Entries() const;
    std::int32_t SegmentColour(std::size_t k) const { return colours_[k]; }
    // The entry that stands on `s`, or -1.
    int EntryAt(const Square& s) const;
    // Every square the snake has covered, from its starting tail to its head: the first
    // Length() squares are where it started, the rest the squares its head entered since.
    const std::vector<Square>& Path() const { return path_; }
    // Head steps that the tail has not taken back.
    std::size_t StepsTaken() const { return path_.size() - Length(); }
    // The head has left its starting square or has been let go on it.
    bool Started() const { return headPainted_ || StepsTaken() > 0; }
    // The head has been let go on the square it stands on, which is painted since.
    bool HeadPainted() const { return headPainted_; }
    // The square the tail goes back to next, if it has one.
    std::optional<Square> TailBackSquare() const;

    // What the moves would answer, without moving.
    MoveResult TryHead(const Square& dir) const;
    MoveResult TryTail(const Square& dir) const;
    // The head steps one square toward `dir` (one of kDirections). The square it leaves is
    // painted; the one it enters when the head is let go there (Settle).
    MoveResult StepHead(const Square& dir);
    // The tail steps one square toward `dir`: only back onto the square it came from, which
    // takes the snake's last head step back (the square the head gives up is no longer
    // painted, unless the head's walk covered it earlier).
    MoveResult StepTail(const Square& dir);
    // The tail steps back the one way it can, whatever that direction is.
    MoveResult BackTail();
    // The head is let go: its square is painted. True when that changed anything.
    bool Settle();
    // Takes back the last move (a head step, a tail step or a Settle that changed something);
    // false when there is none.
    bool Undo();
    std::size_t UndoDepth() const { return history_.size(); }

    // The verdict on the position as it stands (asked after the head is let go).
    Verdict Judge() const;

    SavedPosition Save() const;
    // `start` is the level's position as built; the saved walk is replayed on it through the
    // moves. Empty with the reason in `error` when a step of it is refused.
    static std::optional<Position> Restore(const Position& start, const SavedPosition& saved,
                                           std::string* error = nullptr);

    // Same board, paint, snake and history of squares; the undo history is not compared.
    friend bool operator==(const Position& a, const Position& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && a.cells_ == b.cells_ &&
               a.paint_ == b.paint_ && a.colours_ == b.colours_ && a.path_ == b.path_ &&
               a.headPainted_ == b.headPainted_;
    }

  private:
    enum class Kind : std::uint8_t { Head, Tail, Settle };
    struct Record {
        Kind kind;
        Square square;                // Tail: the square the head gave up
        bool headWasPainted = false;  // before the move
    };

    std::size_t Index(const Square& s) const {
        return static_cast<std::size_t>(s[0]) * static_cast<std::size_t>(height_) +
               static_cast<std::size_t>(s[1]);
    }
    // Paint counts: how often the squares the head has left on its walk (from its starting
    // square on), and its own square once it has been let go there, cover a cell. A cell is
    // painted while its count is above 0.
    void AddPaint(const Square& s, int by);

    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::int8_t> cells_;   // colour per square, 0 = no cell
    std::vector<std::int32_t> paint_;  // paint count per square
    std::size_t cellCount_ = 0;
    std::size_t paintedCount_ = 0;
    std::vector<std::int32_t> colours_;  // per segment, head first
    std::vector<Square> path_;
    bool headPainted_ = false;
    std::vector<Record> history_;
};

}  // namespace inkworm::rules
