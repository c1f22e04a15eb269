// position.cpp: the moves, their undo and the saved form of a position.
#include "game/rules/position.hpp"

#include <algorithm>
#include <utility>

namespace inkworm::rules {

namespace {

// Carries out the moves on one growing list of squares, path_, with the starting tail first and
// the head last. The snake is the last Length() squares of it, and what lies before them is the
// trail the tail can back along. A head step appends a square and a tail step drops the last one,
// so the whole snake shifts without any segment being moved. The Try methods decide, the Step
// methods ask them first and then change path, paint and history together, and Undo reverses one
// record. Paint follows from the path and headPainted_ alone, which is why Save needs only the
// walk and one flag.
bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

const char* RefusalName(Refusal r) {
    switch (r) {
        case Refusal::None:
            return "";
        case Refusal::Edge:
            return "edge";
        case Refusal::Wall:
            return "wall";
        case Refusal::Neck:
            return "neck";
        case Refusal::Body:
            return "body";
        case Refusal::NotYet:
            return "not yet";
        case Refusal::OffTrail:
            return "off trail";
    }
    return "";
}

std::optional<Position> Position::Make(std::int32_t width, std::int32_t height,
                                       std::vector<std::int32_t> colours,
                                       const std::vector<Square>& snake,
                                       std::vector<std::int32_t> segmentColours,
                                       std::string* error) {
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096) {
        Fail(error, "board size " + std::to_string(width) + "x" + std::to_string(height));
        return std::nullopt;
    }
    Position p;
    p.width_ = width;
    p.height_ = height;
    const std::size_t squares = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (colours.size() != squares) {
        Fail(error, "colours for " + std::to_string(colours.size()) + " of " +
                        std::to_string(squares) + " squares");
        return std::nullopt;
    }
    p.cells_.resize(squares);
    for (std::size_t i = 0; i < squares; ++i) {
        if (colours[i] < 0 || colours[i] > 9) {
            Fail(error, "cell colour " + std::to_string(colours[i]));
            return std::nullopt;
        }
        p.cells_[i] = static_cast<std::int8_t>(colours[i]);
        if (colours[i] != 0) ++p.cellCount_;
    }
    p.paint_.assign(squares, 0);
    if (snake.empty() || segmentColours.size() != snake.size()) {
        Fail(error, "a snake of " + std::to_string(snake.size()) + " squares and " +
                        std::to_string(segmentColours.size()) + " colours");
        return std::nullopt;
    }
    // Each segment is checked against those before it: inside the board, sharing an edge with the
    // previous one, and on a square of its own. Distinct squares are what give EntryAt a single
    // answer.
    for (std::size_t k = 0; k < snake.size(); ++k) {
        if (!p.InArray(snake[k])) {
            Fail(error,
                 "segment " + std::to_string(k) + " outside the board at " + SquareText(snake[k]));
            return std::nullopt;
        }
        if (k > 0 && !SideNeighbours(snake[k - 1], snake[k])) {
            Fail(error, "segments " + std::to_string(k - 1) + " and " + std::to_string(k) +
                            " share no edge");
            return std::nullopt;
        }
        if (std::find(snake.begin(), snake.begin() + static_cast<std::ptrdiff_t>(k), snake[k]) !=
            snake.begin() + static_cast<std::ptrdiff_t>(k)) {
            Fail(error, "two segments on " + SquareText(snake[k]));
            return std::nullopt;
        }
    }
    // Only the head needs a cell. Body segments may start on squares without one.
    if (!p.HasCell(snake.front())) {
        Fail(error, "the head stands on no cell at " + SquareText(snake.front()));
        return std::nullopt;
    }
    p.colours_ = std::move(segmentColours);
    // The squares come in head first and are stored reversed, so that the head sits at the back,
    // where steps push and pop.
    p.path_.assign(snake.rbegin(), snake.rend());
    return p;
}

std::int32_t Position::CellColour(const Square& s) const {
    return InArray(s) ? cells_[Index(s)] : 0;
}

bool Position::Painted(const Square& s) const {
    return InArray(s) && cells_[Index(s)] != 0 && paint_[Index(s)] > 0;
}

std::vector<Square> Position::Cells() const {
    std::vector<Square> out;
    out.reserve(cellCount_);
    for (std::int32_t x = 0; x < width_; ++x)
        for (std::int32_t y = 0; y < height_; ++y)
            if (HasCell({x, y})) out.push_back({x, y});
    return out;
}

std::vector<Square> Position::PaintedCells() const {
    std::vector<Square> out;
    out.reserve(paintedCount_);
    for (std::int32_t x = 0; x < width_; ++x)
        for (std::int32_t y = 0; y < height_; ++y)
            if (Painted({x, y})) out.push_back({x, y});
    return out;
}

std::vector<Square> Position::Entries() const {
    return {path_.rbegin(), path_.rbegin() + static_cast<std::ptrdiff_t>(Length())};
}

int Position::EntryAt(const Square& s) const {
    // Only the snake's own squares are searched, not the trail behind the tail, so the head may
    // cross its old trail.
    for (std::size_t k = 0; k < Length(); ++k)
        if (Entry(k) == s) return static_cast<int>(k);
    return -1;
}

std::optional<Square> Position::TailBackSquare() const {
    if (Length() < 2 || StepsTaken() == 0) return std::nullopt;
    // This is the square just before the tail in the path. With 5 squares in path_ and a length of
    // 3, the tail is path_[2] and the result is path_[1].
    return path_[path_.size() - Length() - 1];
}

// Counts rather than flags, because the walk can cover a cell more than once: going from 2 to 1
// leaves it painted, and only going from 1 to 0 lowers paintedCount_. Squares without a cell are
// skipped both when adding and when taking away, so the two stay balanced.
void Position::AddPaint(const Square& s, int by) {
    if (!InArray(s) || cells_[Index(s)] == 0) return;
    std::int32_t& count = paint_[Index(s)];
    const bool was = count > 0;
    count += by;
    const bool is = count > 0;
    if (is && !was) ++paintedCount_;
    if (was && !is) --paintedCount_;
}

MoveResult Position::TryHead(const Square& dir) const {
    MoveResult r;
    if (path_.empty()) {
        r.refusal = Refusal::NotYet;
        return r;
    }
    r.from = Head();
    r.to = Plus(r.from, dir);
    // The order picks the reason given. The neck is also a body entry, so it has to be tested
    // before Body, and a segment resting on a square without a cell answers Body, not Wall. The
    // tail's square counts as Body too, although the step would vacate it.
    if (!IsDirection(dir) || !InArray(r.to))
        r.refusal = Refusal::Edge;
    else if (Length() >= 2 && Entry(1) == r.to)
        r.refusal = Refusal::Neck;
    else if (EntryAt(r.to) >= 0)
        r.refusal = Refusal::Body;
    else if (!HasCell(r.to))
        r.refusal = Refusal::Wall;
    return r;
}

MoveResult Position::TryTail(const Square& dir) const {
    MoveResult r;
    if (path_.empty()) {
        r.refusal = Refusal::NotYet;
        return r;
    }
    r.from = Tail();
    r.to = Plus(r.from, dir);
    const std::optional<Square> back = TailBackSquare();
    // The way back is accepted before the Body and Wall tests because it may fail both: it can be
    // a starting square without a cell, or the square the head now stands on after closing a loop.
    // In the loop case the head gives that square up in the same step.
    if (!back)
        r.refusal = Refusal::NotYet;
    else if (!IsDirection(dir) || !InArray(r.to))
        r.refusal = Refusal::Edge;
    else if (r.to == *back)
        r.refusal = Refusal::None;
    else if (EntryAt(r.to) >= 0)
        r.refusal = Refusal::Body;
    else if (!HasCell(r.to))
        r.refusal = Refusal::Wall;
    else
        r.refusal = Refusal::OffTrail;
    return r;
}

MoveResult Position::StepHead(const Square& dir) {
    const MoveResult r = TryHead(dir);
    if (!r.moved()) return r;
    // The record is written before headPainted_ changes, since Undo needs the old value.
    history_.push_back({Kind::Head, r.to, headPainted_});
    // A settled head has already been counted on this square, and counting it again would leave
    // paint behind after the tail backs out.
    if (!headPainted_) AddPaint(r.from, 1);
    headPainted_ = false;
    path_.push_back(r.to);
    return r;
}

MoveResult Position::StepTail(const Square& dir) {
    const MoveResult r = TryTail(dir);
    if (!r.moved()) return r;
    const Square head = path_.back();
    // The head's square is kept in the record because pop_back loses it, and Undo has to push it
    // again.
    history_.push_back({Kind::Tail, head, headPainted_});
    // Takes off only what Settle added for this square. Paint from an earlier pass of the walk
    // stays.
    if (headPainted_) AddPaint(head, -1);
    path_.pop_back();
    // The new head's square is one the head left, painted then.
    headPainted_ = true;
    return r;
}

MoveResult Position::BackTail() {
    const std::optional<Square> back = TailBackSquare();
    if (!back) {
        MoveResult r;
        r.refusal = Refusal::NotYet;
        if (!path_.empty()) r.from = r.to = Tail();
        return r;
    }
    // Neighbouring path squares share an edge, so the difference is a valid direction.
    return StepTail(Minus(*back, Tail()));
}

bool Position::Settle() {
    // Settling twice adds neither paint nor a record, so one Undo is enough to take it back.
    if (headPainted_ || path_.empty()) return false;
    history_.push_back({Kind::Settle, Head(), false});
    AddPaint(Head(), 1);
    headPainted_ = true;
    return true;
}

bool Position::Undo() {
    if (history_.empty()) return false;
    const Record r = history_.back();
    history_.pop_back();
    switch (r.kind) {
        case Kind::Head:
            path_.pop_back();
            // After the pop, Head() is the square the step had left. Its paint is removed only if
            // the step added it; if the head had settled there first, that paint belongs to the
            // Settle record.
            if (!r.headWasPainted) AddPaint(Head(), -1);
            break;
        case Kind::Tail:
            path_.push_back(r.square);
            if (r.headWasPainted) AddPaint(r.square, 1);
            break;
        case Kind::Settle:
            AddPaint(Head(), -1);
            break;
    }
    // Holds for all three kinds; a Settle record stores false, as it is made only when the head
    // was unpainted.
    headPainted_ = r.headWasPainted;
    return true;
}

SavedPosition Position::Save() const {
    SavedPosition saved;
    saved.started = headPainted_;
    // Skips the starting squares, which Restore takes from the level. Steps the tail has taken
    // back are no longer in the path and are not saved.
    saved.walk.assign(path_.begin() + static_cast<std::ptrdiff_t>(Length()), path_.end());
    return saved;
}

std::optional<Position> Position::Restore(const Position& start, const SavedPosition& saved,
                                          std::string* error) {
    if (start.StepsTaken() != 0 || start.headPainted_) {
        Fail(error, "the position to replay on is not a level's start");
        return std::nullopt;
    }
    Position p = start;
    for (std::size_t i = 0; i < saved.walk.size(); ++i) {
        // The step is the difference between two squares, so a saved square that does not adjoin
        // the head gives no valid direction and is refused as Edge.
        const MoveResult r = p.StepHead(Minus(saved.walk[i], p.Head()));
        if (!r.moved()) {
            Fail(error, "step " + std::to_string(i + 1) + " onto " + SquareText(saved.walk[i]) +
                            " refused (" + RefusalName(r.refusal) + ")");
            return std::nullopt;
        }
    }
    if (saved.started) p.Settle();
    // The replayed steps are not moves to undo, so the history starts empty. The tail can still
    // back out, as that relies on path_.
    p.history_.clear();
    return p;
}

}  // namespace inkworm::rules
