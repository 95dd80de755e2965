#pragma once

#include <array>
#include <bitset>
#include <compare>
#include <string>

#include "util/grid.hpp"

// Tiles of a room as the level rules see them: plain values, ordered by
// column, then row, so every list they print comes out in the same order.
namespace level {

inline constexpr int W = grid::COLUMNS;
inline constexpr int H = grid::ROWS;
inline constexpr int CELLS = W * H;

struct Tile {
    int x = 0;
    int y = 0;
    auto operator<=>(const Tile&) const = default;
};

// A tile's number, in the same order as the tiles themselves.
inline int cell(Tile t) { return t.x * H + t.y; }
inline Tile tile_at(int c) { return {c / H, c % H}; }
inline bool on_grid(Tile t) { return t.x >= 0 && t.x < W && t.y >= 0 && t.y < H; }
inline bool on_ring(Tile t) { return t.x == 0 || t.y == 0 || t.x == W - 1 || t.y == H - 1; }
inline Tile step(Tile t, Tile d) { return {t.x + d.x, t.y + d.y}; }
inline int manhattan(Tile a, Tile b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

// Up, right, down, left: the order every search tries its steps in.
inline constexpr std::array<Tile, 4> DIRS = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
const char* dir_name(Tile d);

// Where a player who leaves through the door centre `centre` arrives in the
// next room: the same row or column at the opposite wall, x first.
Tile arrival(Tile centre);

// "(x, y)"
std::string show(Tile t);

// A set of tiles; walking it from the lowest cell up visits the tiles in order.
using TileSet = std::bitset<CELLS>;

inline bool has(const TileSet& set, Tile t) { return on_grid(t) && set.test(static_cast<std::size_t>(cell(t))); }
inline void put(TileSet& set, Tile t) { set.set(static_cast<std::size_t>(cell(t))); }
inline void drop(TileSet& set, Tile t) { set.reset(static_cast<std::size_t>(cell(t))); }
// The lowest tile of a set that is not empty.
Tile least(const TileSet& set);
// Calls f(tile) for every tile of the set, in order.
template <class F>
void each(const TileSet& set, F f) {
    for (int c = 0; c < CELLS; ++c)
        if (set.test(static_cast<std::size_t>(c))) f(tile_at(c));
}
// "[(x, y), (x, y)]"
std::string show(const TileSet& set);

// The 3 x 3 tiles a bomb on t blasts.
TileSet blast_area(Tile t);

}  // namespace level
