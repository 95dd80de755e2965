#pragma once

#include <cstddef>
#include <utility>

#include "base/game_error.hpp"
#include "util/grid.hpp"

// A tile of the 13 x 9 room grid. It refuses every coordinate off the grid,
// so a Position always names a real tile.
class Position {
public:
    static constexpr int MAX_X = grid::COLUMNS - 1;
    static constexpr int MAX_Y = grid::ROWS - 1;

    Position(int x, int y) {
        set_x(x);
        set_y(y);
    }

    int x() const { return x_; }
    int y() const { return y_; }

    void set_x(int x) {
        if (x < 0 || x > MAX_X) throw GameError("Position out of bounds");
        x_ = x;
    }
    void set_y(int y) {
        if (y < 0 || y > MAX_Y) throw GameError("Position out of bounds");
        y_ = y;
    }

    std::pair<int, int> pair() const { return {x_, y_}; }
    bool operator==(const Position&) const = default;

    // Lets `auto [x, y] = position;` work.
    template <std::size_t I>
    int get() const {
        return I == 0 ? x_ : y_;
    }

private:
    int x_ = 0;
    int y_ = 0;
};

template <>
struct std::tuple_size<Position> : std::integral_constant<std::size_t, 2> {};
template <std::size_t I>
struct std::tuple_element<I, Position> {
    using type = int;
};
