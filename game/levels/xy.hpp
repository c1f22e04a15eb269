// xy.hpp: a small integer pair (sizes and offsets on the board) with the text form "3x4".
#pragma once

#include <cstdint>
#include <string>

namespace inkworm {

class XY {
  public:
    XY() = default;
    XY(std::int32_t x, std::int32_t y) : x(x), y(y) {}

    XY Copy() const { return XY(x, y); }
    bool Compare(const XY& xy) const { return x == xy.x && y == xy.y; }
    std::string ToString() const {
        std::string text = std::to_string(x);
        text += 'x';
        text += std::to_string(y);
        return text;
    }

    // Component-wise and wrapping, so extreme values never overflow into undefined behaviour.
    friend XY operator+(const XY& a, const XY& b) {
        return XY(wrap(a.x, b.x, 1), wrap(a.y, b.y, 1));
    }
    friend XY operator-(const XY& a, const XY& b) {
        return XY(wrap(a.x, b.x, -1), wrap(a.y, b.y, -1));
    }

    std::int32_t x = 0;
    std::int32_t y = 0;

  private:
    static std::int32_t wrap(std::int32_t a, std::int32_t b, int sign) {
        const auto ua = static_cast<std::uint32_t>(a);
        const auto ub = static_cast<std::uint32_t>(b);
        return static_cast<std::int32_t>(sign > 0 ? ua + ub : ua - ub);
    }
};

}  // namespace inkworm
