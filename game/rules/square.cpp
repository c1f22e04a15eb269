// square.cpp: the text form of a square.
#include "game/rules/square.hpp"

namespace inkworm {

std::string SquareText(const Square& s) {
    std::string text = "(";
    text += std::to_string(s[0]);
    text += ',';
    text += std::to_string(s[1]);
    text += ')';
    return text;
}

}  // namespace inkworm
