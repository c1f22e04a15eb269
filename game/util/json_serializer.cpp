// json_serializer.cpp: whole-text file access shared by the serializers. Files are UTF-8;
// one that starts with a UTF-16 byte order mark (as some Windows editors save) is converted.
#include "game/util/json_serializer.hpp"

#include <cstdint>
#include <stdexcept>

#include "engine/services/file_io.hpp"

namespace inkworm {
namespace {

// Reads and writes whole text files, handing callers UTF-8 whichever byte order mark a file starts
// with. ReadText picks the route by that mark; UTF-16 text is joined into code points, which are
// then encoded one at a time. Failures of the file access throw std::runtime_error.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        // Two bytes carry 5 and 6 bits: U+00E9 becomes C3 A9.
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

// Unpaired surrogates become U+FFFD rather than invalid UTF-8.
std::string Utf16ToUtf8(const std::string& bytes, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        auto a = std::uint8_t(bytes[i]), b = std::uint8_t(bytes[i + 1]);
        return std::uint32_t(bigEndian ? (a << 8 | b) : (b << 8 | a));
    };
    // Starts after the two-byte mark; an odd last byte is dropped because it cannot form a unit.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        std::uint32_t u = unit(i);
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
            unit(i + 2) < 0xE000) {
            // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
            i += 2;
        } else if (u >= 0xD800 && u < 0xE000) {
            // Only the lone half is consumed, so the unit after it is still decoded on its own.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

std::string JsonSerializer::ReadText(const std::string& path) {
    auto text = engine::ReadWholeFile(path);
    if (!text) throw std::runtime_error("cannot read the file " + path);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    if (text->rfind("\xEF\xBB\xBF", 0) == 0) return text->substr(3);
    if (text->rfind("\xFF\xFE", 0) == 0) return Utf16ToUtf8(*text, false);
    if (text->rfind("\xFE\xFF", 0) == 0) return Utf16ToUtf8(*text, true);
    return std::move(*text);
}

void JsonSerializer::WriteText(const std::string& path, const std::string& text) {
    std::string error;
    if (!engine::WriteFileAtomically(path, text, &error)) throw std::runtime_error(error);
}

}  // namespace inkworm
