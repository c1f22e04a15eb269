// location.cpp: text form of a path square.
#include "game/levels/location.hpp"

#include <charconv>

namespace inkworm {
namespace {

void appendInt(std::string& out, std::int32_t value) {
    char buf[12];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

}  // namespace

std::string Location::toString() const {
    std::string text;
    text.reserve(40);
    text += '[';
    appendInt(text, Vector.x);
    text += ',';
    appendInt(text, Vector.y);
    text += ':';
    appendInt(text, Color);
    text += ']';
    return text;
}

}  // namespace inkworm
