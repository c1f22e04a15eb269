// saved_text.cpp: writing and reading the text form of a saved position.
#include "game/rules/saved_text.hpp"

#include <charconv>

namespace inkworm::rules {

namespace {

// A whole number (at most seven characters, sign included), then `end` or the end of the text.
bool ReadNumber(std::string_view& text, char end, std::int32_t& out) {
    std::size_t n = text.find(end);
    const std::string_view digits = text.substr(0, n);
    if (digits.empty() || digits.size() > 7) return false;
    const auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    if (ec != std::errc() || ptr != digits.data() + digits.size()) return false;
    text.remove_prefix(n == std::string_view::npos ? text.size() : n + 1);
    return true;
}

}  // namespace

std::string SavedPositionText(const SavedPosition& saved) {
    std::string text = saved.started ? "1:" : "0:";
    for (std::size_t i = 0; i < saved.walk.size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(saved.walk[i][0]);
        text += ',';
        text += std::to_string(saved.walk[i][1]);
    }
    return text;
}

std::optional<SavedPosition> ParseSavedPosition(std::string_view text) {
    SavedPosition saved;
    if (text.size() < 2 || (text[0] != '0' && text[0] != '1') || text[1] != ':')
        return std::nullopt;
    saved.started = text[0] == '1';
    text.remove_prefix(2);
    while (!text.empty()) {
        Square s;
        if (!ReadNumber(text, ',', s[0])) return std::nullopt;
        const bool last = text.find(' ') == std::string_view::npos;
        if (!ReadNumber(text, ' ', s[1])) return std::nullopt;
        if (!last && text.empty()) return std::nullopt;  // a trailing space
        saved.walk.push_back(s);
    }
    return saved;
}

}  // namespace inkworm::rules
