// location.cpp: text form of a path square.
#include "game/levels/location.hpp"

namespace inkworm {

std::string Location::toString() const {
    return "[" + std::to_string(Vector.x) + "," + std::to_string(Vector.y) + ":" +
           std::to_string(Color) + "]";
}

}  // namespace inkworm
