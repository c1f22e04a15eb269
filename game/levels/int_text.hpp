// int_text.hpp: decimal text of whole numbers for the level text forms.
#pragma once

#include <charconv>
#include <cstdint>
#include <string>

namespace inkworm {

// Appends `value` in decimal, '-' first when negative.
inline void appendInt(std::string& out, std::int64_t value) {
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace inkworm
