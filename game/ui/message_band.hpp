// message_band.hpp: where a floating message goes: the free room beside the board (below or
// above it upright, right or left of it turned), clear of the screen's buttons and texts, and
// the size and lines it takes there: one line wherever the room is wide enough for it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace inkworm {

// A rectangle of the screen in pixels, y up.
struct ScreenBox {
    glm::vec2 lo{0, 0}, hi{0, 0};
    glm::vec2 Size() const { return hi - lo; }
    glm::vec2 Center() const { return (lo + hi) * 0.5f; }
    bool Overlaps(const ScreenBox& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
};

struct MessageFit {
    ScreenBox room;      // where it goes
    float fontSize = 0;  // pixels
    int lines = 0;
    bool fits = false;  // at or above the smallest size asked for
};

// The rooms beside `board` inside `screen` (already inset by the margins): the whole width of
// the screen above and below the board when the screen stands upright, the whole height right
// and left of it when turned, each cut down to its tallest stretch free of `obstacles` and kept
// `gap` pixels from the board and from them. Rooms with no height or width are left out.
std::vector<ScreenBox> MessageRooms(const ScreenBox& screen, const ScreenBox& board,
                                    const std::vector<ScreenBox>& obstacles, float gap);

// How `text` fits the best of `rooms`, at `peak` times its size (the pop's overshoot): on one
// line at the largest size from `fontSize` down to three quarters of it where one line fits,
// else wrapped at spaces at the largest size down to `minFontSize` (pixels). Of several rooms
// the one that takes the fewest lines, then the largest size. When it fits none, the widest
// room at `minFontSize`, with `fits` false; with no rooms, nothing (lines 0).
MessageFit FitMessage(const std::string& text, const std::vector<ScreenBox>& rooms, float fontSize,
                      float minFontSize, float peak);

}  // namespace inkworm
