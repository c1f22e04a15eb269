// text_forms.cpp: locale-independent number text, through from_chars and the C library's
// float conversions with the decimal point swapped (the page carries no iostreams for this).
#include "game/data/text_forms.hpp"

#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace inkworm::TextForm {
namespace {

std::string_view TrimBlanks(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Turns ToInt's nullopt into an exception, so the array readers can give up from inside their
// loops without returning a partial array.
std::int32_t ItemToInt(std::string_view item) {
    auto v = ToInt(item);
    if (!v) throw std::invalid_argument("not a whole number: \"" + std::string(item) + "\"");
    return *v;
}

// The decimal point the C library writes and reads in the locale in force; the stored form
// always uses '.'.
char LocaleDecimalPoint() {
    const char* point = std::localeconv()->decimal_point;
    return point && point[0] ? point[0] : '.';
}

// Matches lowercase words only, after at most one sign. These are let past ToFloat's character
// filter, which would otherwise refuse their letters.
bool IsSpecialFloatWord(std::string_view text) {
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    return text == "inf" || text == "nan";
}

}  // namespace

// The longest value, "-2147483648", takes 11 characters, so the buffer always suffices. to_chars
// writes no terminator, hence the string is built from the end pointer.
std::string FromInt(std::int32_t value) {
    char buf[16];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::optional<std::int32_t> ToInt(std::string_view text) {
    text = TrimBlanks(text);
    // from_chars does not accept a leading '+', so it is removed here. The check for a following
    // '-' is needed because "+-5" would otherwise be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int32_t value = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: "12a" parses without an error but stops before the end, while
    // 2147483648 sets an out-of-range error.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// Tries 6 to 9 significant digits and stops at the first text that reads back equal; 9 are enough
// for any float. 0.1f stops at once with "0.1", while 16777216 needs 8 digits, since 1.677722e+07
// reads back as 16777220. NaN never equals itself, so it is let through by the value != value
// test.
std::string FromFloat(float value) {
    const char point = LocaleDecimalPoint();
    char buf[32];
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, double(value));
        for (char* c = buf; *c; ++c)
            if (*c == point) *c = '.';
        auto back = ToFloat(buf);
        if (back && (*back == value || value != value)) break;
    }
    return buf;
}

// Plain decimal text ("-1.25", "3e-5") and the words inf and nan; no hex forms, no blanks
// inside, no separators.
std::optional<float> ToFloat(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    // strtof alone would also take hex floats, "infinity" and the locale's own decimal point; this
    // filter keeps them out before '.' is swapped for that point.
    if (!IsSpecialFloatWord(text) &&
        text.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
        return std::nullopt;
    std::string local(text);
    const char point = LocaleDecimalPoint();
    for (char& c : local)
        if (c == '.') c = point;
    char* end = nullptr;
    // strtof sets errno only on a range error and never clears it, so an old ERANGE would be
    // mistaken for one from this call.
    errno = 0;
    const float value = std::strtof(local.c_str(), &end);
    // Refuses text that passes the filter but is not one whole number, such as "1.5.2", "1e" or a
    // lone "-".
    if (end != local.c_str() + local.size()) return std::nullopt;
    // Too large for a float; a result below the smallest normal float is kept.
    if (errno == ERANGE && std::isinf(value)) return std::nullopt;
    return value;
}

std::string FromBool(bool value) {
    return value ? "true" : "false";
}

// Always returns one item more than there are separators, so never an empty list: "a,,b" gives
// "a", "" and "b", and empty text gives one empty item.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            items.emplace_back(text.substr(start));
            return items;
        }
        items.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Reverses Split as long as no item contains the separator. An empty list and a list of one empty
// item both give empty text.
std::string Join(const std::vector<std::string>& items, char separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

std::string FromIntArray(const std::vector<std::int32_t>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ',';
        out += FromInt(values[i]);
    }
    return out;
}

std::vector<std::int32_t> ToIntArray(std::string_view text) {
    std::vector<std::int32_t> values;
    // Split would return one empty item here and ItemToInt would throw, so this line is what lets
    // an empty array written by FromIntArray be read back.
    if (text.empty()) return values;
    for (const auto& item : Split(text, ',')) values.push_back(ItemToInt(item));
    return values;
}

std::string FromInt2DArray(const Int2DArray& values) {
    std::string out;
    // An array with no rows or no columns becomes empty text, which reads back as 0 by 0, so a 3
    // by 0 shape is not kept.
    if (values.Rows() <= 0 || values.Columns() <= 0) return out;
    for (int r = 0; r < values.Rows(); ++r) {
        if (r) out += ';';
        for (int c = 0; c < values.Columns(); ++c) {
            if (c) out += ',';
            out += FromInt(values(r, c));
        }
    }
    return out;
}

// "1,2;3,4" becomes two rows of two. The first row sets the width, and items beyond it in later
// rows are not read.
Int2DArray ToInt2DArray(std::string_view text) {
    if (text.empty()) return {};
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : Split(text, ';')) rows.push_back(Split(row, ','));
    // rows[0] exists because Split returns at least one item.
    Int2DArray out(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int r = 0; r < out.Rows(); ++r) {
        // Checked before the row is read, since the indexing below has no bounds check of its own.
        if (rows[size_t(r)].size() < size_t(out.Columns()))
            throw std::out_of_range("row " + std::to_string(r) + " is shorter than the first row");
        for (int c = 0; c < out.Columns(); ++c) out(r, c) = ItemToInt(rows[size_t(r)][size_t(c)]);
    }
    return out;
}

}  // namespace inkworm::TextForm
