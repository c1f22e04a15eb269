// message_band.cpp: the rooms beside the board and the message's fit in them.
#include "game/ui/message_band.hpp"

#include <algorithm>
#include <utility>

#include "engine/ui/widgets.hpp"

namespace inkworm {
namespace {

// The longest stretch of `region` along `axis` (0 across, 1 up) that no obstacle reaches into,
// `gap` pixels clear of each; an empty box when there is none.
ScreenBox LongestFree(ScreenBox region, const std::vector<ScreenBox>& obstacles, float gap,
                      int axis) {
    std::vector<std::pair<float, float>> blocked;
    for (const ScreenBox& o : obstacles)
        if (o.Overlaps(region)) blocked.emplace_back(o.lo[axis] - gap, o.hi[axis] + gap);
    std::sort(blocked.begin(), blocked.end());
    float best = 0, bestFrom = 0, from = region.lo[axis];
    const auto consider = [&](float to) {
        if (to - from > best) best = to - from, bestFrom = from;
    };
    for (const auto& [a, b] : blocked) {
        consider(std::min(a, region.hi[axis]));
        from = std::max(from, b);
    }
    consider(region.hi[axis]);
    if (best <= 0) return {};
    region.lo[axis] = bestFrom;
    region.hi[axis] = bestFrom + best;
    return region;
}

// Whether `text` at `size` (times `peak`) fits `room` on one line, or wrapped when `wrap`;
// the lines it takes, 0 when it does not fit.
int LinesAt(const std::string& text, float size, float peak, glm::vec2 room, bool wrap) {
    const glm::vec2 box = room / peak;
    const engine::FittedText fit = engine::FitText(text, size, size, box, wrap);
    if (!wrap && fit.lines.size() != 1) return 0;
    if (static_cast<float>(fit.lines.size()) * size * engine::kUiLineHeight > box.y) return 0;
    for (const std::string& line : fit.lines)
        if (engine::EstimateTextWidth(line, size) > box.x) return 0;
    return static_cast<int>(fit.lines.size());
}

// A line of text worth its one line: not much smaller than the size asked for. Below this a
// long message wraps instead of shrinking to fit across.
constexpr float kOneLineShare = 0.75f;
constexpr float kStep = 0.94f;

MessageFit FitInRoom(const std::string& text, const ScreenBox& room, float fontSize,
                     float minFontSize, float peak) {
    MessageFit out;
    out.room = room;
    const glm::vec2 size = room.Size();
    if (size.x <= 0 || size.y <= 0 || fontSize <= 0) return out;
    const float oneLineFloor = std::max(minFontSize, fontSize * kOneLineShare);
    for (float s = fontSize; s >= oneLineFloor; s *= kStep)
        if (LinesAt(text, s, peak, size, false) == 1) return {room, s, 1, true};
    for (float s = fontSize; s >= minFontSize; s *= kStep)
        if (int lines = LinesAt(text, s, peak, size, true); lines > 0)
            return {room, s, lines, true};
    // Too long for the room even at the least size (a long word in a narrow column): it keeps
    // that size and overflows as little as it can rather than go over the board.
    out.fontSize = minFontSize;
    out.lines = static_cast<int>(
        engine::FitText(text, minFontSize, minFontSize, size / peak, true).lines.size());
    return out;
}

}  // namespace

std::vector<ScreenBox> MessageRooms(const ScreenBox& screen, const ScreenBox& board,
                                    const std::vector<ScreenBox>& obstacles, float gap) {
    std::vector<ScreenBox> regions;
    const glm::vec2 size = screen.Size();
    if (size.y >= size.x) {
        regions.push_back({screen.lo, {screen.hi.x, std::min(screen.hi.y, board.lo.y - gap)}});
        regions.push_back({{screen.lo.x, std::max(screen.lo.y, board.hi.y + gap)}, screen.hi});
    } else {
        regions.push_back({{std::max(screen.lo.x, board.hi.x + gap), screen.lo.y}, screen.hi});
        regions.push_back({screen.lo, {std::min(screen.hi.x, board.lo.x - gap), screen.hi.y}});
    }
    std::vector<ScreenBox> rooms;
    for (const ScreenBox& region : regions) {
        if (region.hi.x <= region.lo.x || region.hi.y <= region.lo.y) continue;
        const ScreenBox room = LongestFree(region, obstacles, gap, 1);
        if (room.hi.y > room.lo.y) rooms.push_back(room);
    }
    return rooms;
}

MessageFit FitMessage(const std::string& text, const std::vector<ScreenBox>& rooms, float fontSize,
                      float minFontSize, float peak) {
    MessageFit best, widest;
    for (const ScreenBox& room : rooms) {
        const MessageFit fit = FitInRoom(text, room, fontSize, minFontSize, peak);
        if (!fit.fits) {
            if (fit.lines > 0 && fit.room.Size().x > widest.room.Size().x) widest = fit;
            continue;
        }
        if (!best.fits || fit.lines < best.lines ||
            (fit.lines == best.lines && fit.fontSize > best.fontSize * 1.001f))
            best = fit;
    }
    return best.fits ? best : widest;
}

}  // namespace inkworm
