// location.cpp: text form of a path square.
#include "game/levels/location.hpp"

#include "game/levels/int_text.hpp"

namespace inkworm {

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
