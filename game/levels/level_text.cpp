// level_text.cpp: drawing and JSON form of levels, and the level tool's run over a range.
#include "game/levels/level_text.hpp"

#include "game/levels/int_text.hpp"
#include "game/levels/level_builder.hpp"

namespace inkworm {
// Renders a level in two forms, a drawing and a JSON object, both walking the field row by row
// although it is indexed [x][y]. The range run at the end has the builder make each level, picks
// one of the two forms and hands the text to the sink before making the next, so a long range is
// never held in memory at once. Both forms take a level without a field as 0 by 0 and one without
// a snake as having no segments.
std::string levelText(const CoilLevel& level) {
    std::string out = "level ";
    appendInt(out, level.number);
    const std::int32_t width = level.field ? level.field->width() : 0;
    const std::int32_t height = level.field ? level.field->height() : 0;
    const std::size_t segments = level.snake ? level.snake->size() : 0;
    out += "  ";
    appendInt(out, width);
    out += 'x';
    appendInt(out, height);
    out += "  snake ";
    appendInt(out, static_cast<std::int64_t>(segments));
    out += '\n';
    if (!level.field) return out;

    const Field& field = *level.field;
    // The zero check covers a missing snake as well as an empty one, so front() and back() always
    // have an entry. The head is tested first: a snake of one segment shows H, not T.
    auto marker = [&](std::int32_t x, std::int32_t y) {
        if (segments == 0) return ' ';
        const Vec2i cell{x, y};
        if (level.snake->front() && level.snake->front()->vector == cell) return 'H';
        if (level.snake->back() && level.snake->back()->vector == cell) return 'T';
        return ' ';
    };
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t code = field[x][y];
            if (x > 0) out += ' ';
            if (code == 0) {
                out += " .";
            } else if (isBoardCode(code)) {
                out += ' ';
                out += static_cast<char>('0' + code);
            } else if (code >= 11 && code <= 19) {
                // Code 13 under the head gives 'H' and then 'a' + 2, so "Hc".
                out += marker(x, y);
                out += static_cast<char>('a' + (code - 11));
            } else {
                out += " ?";
            }
        }
        out += '\n';
    }
    return out;
}

std::string levelJson(const CoilLevel& level) {
    std::string out = "{\"number\":";
    appendInt(out, level.number);
    const std::int32_t width = level.field ? level.field->width() : 0;
    const std::int32_t height = level.field ? level.field->height() : 0;
    out += ",\"width\":";
    appendInt(out, width);
    out += ",\"height\":";
    appendInt(out, height);
    out += ",\"field\":[";
    for (std::int32_t y = 0; y < height; ++y) {
        if (y > 0) out += ',';
        out += '[';
        for (std::int32_t x = 0; x < width; ++x) {
            if (x > 0) out += ',';
            // Needs no null check: without a field height is 0 and the loops never get here.
            appendInt(out, (*level.field)[x][y]);
        }
        out += ']';
    }
    out += "],\"snake\":[";
    if (level.snake) {
        bool first = true;
        for (const auto& segment : *level.snake) {
            // The comma hangs on what was written, not on the index, so a skipped null entry
            // leaves no stray comma.
            if (!segment) continue;
            if (!first) out += ',';
            first = false;
            out += '[';
            appendInt(out, segment->vector.x);
            out += ',';
            appendInt(out, segment->vector.y);
            out += ',';
            appendInt(out, segment->destination.x);
            out += ',';
            appendInt(out, segment->destination.y);
            out += ']';
        }
    }
    out += "]}";
    return out;
}

bool writeLevels(const LevelToolOptions& options,
                 const std::function<bool(std::string_view)>& sink) {
    // 64-bit so a range ending at INT_MAX does not overflow the loop.
    for (std::int64_t n = options.from; n <= options.to; ++n) {
        // The cast loses nothing, as n stays between two 32-bit bounds. With from above to the
        // loop never runs and the result is true.
        const auto number = static_cast<std::int32_t>(n);
        if (options.fresh) LevelBuilder::resetState();
        const std::shared_ptr<CoilLevel> level = LevelBuilder::levelFor(number);
        // The drawing already ends in a newline; the JSON form does not, so it gets one here.
        std::string text = options.json ? levelJson(*level) + '\n' : levelText(*level);
        if (!sink(text)) return false;
    }
    return true;
}

}  // namespace inkworm
