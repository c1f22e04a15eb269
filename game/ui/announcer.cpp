// announcer.cpp: what the play scene tells a screen reader, and when.
#include "game/ui/announcer.hpp"

#include <vector>

#include "engine/core/find.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input.hpp"
#include "engine/services/accessibility.hpp"
#include "engine/services/localization.hpp"
#include "engine/ui/focus.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/input_controller.hpp"
#include "game/ui/board_reading.hpp"
#include "game/ui/dialog.hpp"

namespace inkworm {

namespace {

// The table's text with {0}, {1}, ... replaced in order.
std::string Format(const char* term, const std::vector<std::string>& args) {
    // Takes one argument at a time through the whole text: "{0} of {1}" with 7 and 20 becomes "7
    // of 20". A mark without an argument stays in the text.
    std::string text = engine::Localization::Get(term);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Appended piece by piece: GCC 12 misreads "{" + text + "}" at -O3 (-Wrestrict).
        std::string mark = "{";
        mark += std::to_string(i);
        mark += '}';
        // The search goes on behind the inserted text, so an argument that contains its own mark
        // cannot make the loop endless.
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}

// Texts outside buttons, and the buttons, in the order they are built.
void Collect(const engine::SceneObject& o, std::string& texts, std::string& buttons) {
    // An inactive object hides its whole subtree, so only what is switched on gets read.
    if (!o.activeSelf()) return;
    if (const auto* button = o.GetComponent<engine::Button>()) {
        const std::string label = engine::UiFocus::LabelOf(*button);
        if (!label.empty()) buttons += (buttons.empty() ? "" : ", ") + label;
        // Stopping here keeps a button's own caption out of the plain texts, where it would be
        // read twice.
        return;
    }
    if (const auto* text = o.GetComponent<engine::UiText>(); text && !text->text.empty())
        texts += (texts.empty() ? "" : ". ") + text->text;
    for (const engine::SceneObject* child : o.children()) Collect(*child, texts, buttons);
}

}  // namespace

// CellAt gives null where the board has no cell, so walls inside the rectangle are not counted.
int Announcer::CellCount(const Grid& grid) {
    int n = 0;
    for (std::int32_t x = 0; x < grid.columns; ++x)
        for (std::int32_t y = 0; y < grid.rows; ++y) n += grid.CellAt(x, y) != nullptr;
    return n;
}

int Announcer::PaintedCount(const Grid& grid) {
    int n = 0;
    for (std::int32_t x = 0; x < grid.columns; ++x)
        for (std::int32_t y = 0; y < grid.rows; ++y)
            if (const GridCell* c = grid.CellAt(x, y); c && c->State() == CellState::Full) ++n;
    return n;
}

std::string Announcer::LevelText(int levelNumber, const Grid& grid) {
    return Format("a11y_level", {std::to_string(levelNumber), std::to_string(grid.columns),
                                 std::to_string(grid.rows), std::to_string(CellCount(grid))});
}

std::string Announcer::PaintedText(int painted, int cells) {
    return Format("a11y_painted", {std::to_string(painted), std::to_string(cells)});
}

// The dialog must already be active, or Collect finds nothing. OpenDialog sees to that by running
// its opening animation before it raises Action_WasOpened. An unknown name gives an empty text.
std::string Announcer::DialogText(const std::string& dialogName) {
    for (const Dialog* d : Dialog::dialogs) {
        if (!d || d->mDialogName != dialogName) continue;
        std::string texts, buttons;
        Collect(d->gameObject(), texts, buttons);
        return Format("a11y_dialog", {texts, buttons});
    }
    return {};
}

// The number is part of the term: colour 3 looks up "a11y_color_3".
std::string Announcer::ColorText(int color) {
    return engine::Localization::Get(("a11y_color_" + std::to_string(color)).c_str());
}

std::string Announcer::WhereText(const BoardReading& board, bool withSnake) {
    // Squares beyond the edge come back from At with colour 0, so the border is spoken as a wall
    // without a check of its own.
    const auto square = [&](glm::ivec2 at) {
        const BoardReading::Square s = board.At(at.x, at.y);
        if (s.color <= 0) return engine::Localization::Get("a11y_wall");
        return Format(s.painted ? "a11y_cell_painted" : "a11y_cell_free", {ColorText(s.color)});
    };
    std::string left;
    const std::vector<int> counts = board.LeftToPaint();
    // Starts at 1 because no cell has colour 0. Colours with nothing left are passed over, and an
    // empty list becomes the "all painted" text below.
    for (std::size_t color = 1; color < counts.size(); ++color)
        if (counts[color] > 0)
            left += (left.empty() ? "" : ", ") + ColorText(static_cast<int>(color)) + " " +
                    std::to_string(counts[color]);
    // y grows upwards while rows are spoken from the top: on a board of 4 rows, a head at (2, 2)
    // is in row 4 - 2 = 2, column 2 + 1 = 3. The neighbours follow as up, right, down, left, and
    // the language tables' marks depend on this order.
    std::string text =
        Format("a11y_where",
               {std::to_string(board.rows - board.head.y), std::to_string(board.head.x + 1),
                ColorText(board.headColor), square(board.head + glm::ivec2(0, 1)),
                square(board.head + glm::ivec2(1, 0)), square(board.head + glm::ivec2(0, -1)),
                square(board.head + glm::ivec2(-1, 0)),
                left.empty() ? engine::Localization::Get("a11y_all_painted")
                             : Format("a11y_to_paint", {left})});
    if (withSnake) {
        std::string snake = ColorText(board.headColor);
        for (int color : board.bodyColors) snake += ", " + ColorText(color);
        text += " " + Format("a11y_snake", {snake});
    }
    return text;
}

// Speaks even if the head has not moved, and stores its square so that AnnounceWhereIfMoved does
// not say it again.
void Announcer::SayWhere() {
    if (!grid_) return;
    const BoardReading board = ReadBoard(*grid_);
    if (board.columns <= 0) return;
    lastHead_ = board.head;
    engine::Accessibility::Announce(WhereText(board, true));
}

// Both a stopped move and Update come here. Whichever is first stores the square, which keeps the
// other silent. With no snake to read, the stored square is left alone.
void Announcer::AnnounceWhereIfMoved() {
    if (!grid_) return;
    const BoardReading board = ReadBoard(*grid_);
    if (board.columns <= 0 || board.head == lastHead_) return;
    lastHead_ = board.head;
    engine::Accessibility::Announce(WhereText(board, false));
}

void Announcer::Awake() {
    engine::Accessibility::SetSurfaceLabel(engine::Localization::Get("a11y_canvas"));
    hubSubscriptions_.push_back(
        ActionController::LoadLevel.Subscribe(this, &Announcer::OnLoadLevel));
    hubSubscriptions_.push_back(
        ActionController::MoveWasStopped.Subscribe(this, &Announcer::OnMoveWasStopped));
    // A refused move changes no cell that Update would notice, so it needs its own handler.
    hubSubscriptions_.push_back(
        ActionController::MoveWasRefused.Subscribe(this, &Announcer::OnMoveWasRefused));
    // The dialog notifications outlive the scene: this handler leaves with the announcer.
    Dialog::Action_WasOpened.Add(this, &Announcer::OnDialogOpened);
}

void Announcer::OnDestroy() {
    Dialog::Action_WasOpened.Remove(this, &Announcer::OnDialogOpened);
}

void Announcer::OnLoadLevel(int levelNumber) {
    // When no board is found, grid_ becomes null and the other announcements that need it do
    // nothing.
    grid_ = engine::FindObjectOfType<Grid>();
    if (!grid_) return;
    // Taken before anything is spoken, so squares already painted at the start are not announced
    // as news: with 1 painted, the next count told is the first that differs from 1.
    lastPainted_ = PaintedCount(*grid_);
    engine::Accessibility::Announce(LevelText(levelNumber, *grid_));
    SayWhere();
}

void Announcer::AnnouncePainted() {
    if (!grid_) return;
    const int painted = PaintedCount(*grid_);
    // Any difference counts, so a number that falls when squares are cleared is told as well.
    if (painted == lastPainted_) return;
    lastPainted_ = painted;
    engine::Accessibility::Announce(PaintedText(painted, CellCount(*grid_)));
}

// Before the verdict's message: the judgement runs in a later handler of the same event.
void Announcer::OnMoveWasStopped() {
    // The count is spoken first, then the head's place.
    AnnouncePainted();
    AnnounceWhereIfMoved();
}

void Announcer::OnMoveWasRefused(bool, int, int) {
    engine::Accessibility::Announce(engine::Localization::Get("a11y_blocked"));
}

void Announcer::OnDialogOpened(const std::string& name) {
    engine::Accessibility::Announce(DialogText(name));
}

// Tail moves and squares painted mid-drag change the count without a stopped move; where the
// head stands is told once the snake is let go, not square by square under a finger.
void Announcer::Update() {
    // Stands before the early return below, so the key answers on frames where no cell changed.
    if (engine::Input::KeyDown(engine::Key::H)) SayWhere();
    // The count can only have moved if some cell's state did.
    if (GridCell::StateChanges() == seenStateChanges_) return;
    // A change of state need not change the total: one square painted and another cleared leave
    // AnnouncePainted silent.
    seenStateChanges_ = GridCell::StateChanges();
    AnnouncePainted();
    const InputController* input = engine::FindObjectOfType<InputController>();
    // With no input controller in the scene nothing can be held, so the place is told at once.
    if (!input || !input->draggedFigure) AnnounceWhereIfMoved();
}

}  // namespace inkworm
