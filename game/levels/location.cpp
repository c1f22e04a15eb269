// location.cpp: text form of a path square.
#include "game/levels/location.hpp"

#include "game/levels/int_text.hpp"

namespace inkworm {

std::string Location::toString() const {
    std::string text;
    text.reserve(40);
    text += '[';
    appendInt(text, vector.x);
    text += ',';
    appendInt(text, vector.y);
    text += ':';
    appendInt(text, color);
    text += ']';
    return text;
}

}  // namespace inkworm
