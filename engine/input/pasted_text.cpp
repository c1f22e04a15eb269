// pasted_text.cpp: decoding pasted UTF-8 into Text events.
#include "engine/input/pasted_text.hpp"

namespace engine {
namespace {

// The code point starting at `s[i]`, advancing `i` past it; 0xFFFD (and one byte) when the
// bytes there are not a well-formed character.
char32_t NextCodepoint(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cb = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cb & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cb & 0x3F);
    }
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    i += static_cast<std::size_t>(extra) + 1;
    // Overlong forms, surrogates and values past Unicode are not characters.
    if (c < kSmallest[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return 0xFFFD;
    return c;
}

bool Typable(char32_t c) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;  // C0, DEL and C1 controls
    if (c == 0x2028 || c == 0x2029) return false;            // line and paragraph separators
    return c != 0xFFFD && c != 0xFEFF;  // broken bytes; a byte order mark copied along
}

}  // namespace

void AppendPastedText(std::string_view utf8, std::vector<InputEvent>& events) {
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodepoint(utf8, i);
        if (!Typable(c)) continue;
        InputEvent e;
        e.type = InputEvent::Type::Text;
        e.codepoint = c;
        events.push_back(e);
    }
}

}  // namespace engine
