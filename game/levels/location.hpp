// location.hpp: one square of a path (a snake segment or a walk cell) with its colour and
// the square it reaches when the level is solved along the generator's walk.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace inkworm {

// An integer 2-vector: a square of a level's field.
struct Vec2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Vec2i&, const Vec2i&) = default;
};

class Location {
  public:
    explicit Location(Vec2i vector) : vector(vector) {}
    Location(Vec2i vector, std::int32_t color) : vector(vector), color(color) {}
    Location(Vec2i vector, Vec2i destination) : vector(vector), destination(destination) {}
    Location(Vec2i vector, Vec2i destination, std::int32_t color)
        : vector(vector), color(color), destination(destination) {}

    // "[x,y:color]", the form the game's log lines use.
    std::string toString() const;

    // Locations are the same square when their cells match; colour and destination are
    // payload. Null gives false.
    bool Equals(const Location* other) const { return other != nullptr && other->vector == vector; }
    bool operator==(const Location& other) const { return Equals(&other); }

    Vec2i vector;
    std::int32_t color = 0;
    Vec2i destination;
};

// Paths are lists of shared Locations: the generator moves a Location after putting it in
// several lists, and every list has to see the move.
using LocationPtr = std::shared_ptr<Location>;
using LocationList = std::vector<LocationPtr>;

}  // namespace inkworm
