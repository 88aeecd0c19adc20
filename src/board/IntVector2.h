#pragma once

namespace Toffola::Scripts::Level {

// A whole-number 2D vector as level records store it: a cell (column, row) or a fall direction.
struct IntVector2 {
    int x = 0;
    int y = 0;

    friend constexpr bool operator==(IntVector2, IntVector2) = default;
    constexpr IntVector2 operator+(IntVector2 o) const { return {x + o.x, y + o.y}; }
    constexpr IntVector2 operator-() const { return {-x, -y}; }
};

}  // namespace Toffola::Scripts::Level
