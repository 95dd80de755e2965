/*
 * Helpers for tiles and tile sets: naming, printing, door arrivals and bomb blasts.
 */
#include "level/tile.hpp"

namespace level {

const char* dir_name(Tile d) {
    if (d.y < 0) return "up";
    if (d.x > 0) return "right";
    if (d.y > 0) return "down";
    return "left";
}

// A centre on neither side wall nor the top row counts as a bottom door, so only ring tiles may be
// passed.
Tile arrival(Tile centre) {
    if (centre.x == 0) return {W - 1, centre.y};
    if (centre.x == W - 1) return {0, centre.y};
    if (centre.y == 0) return {centre.x, H - 1};
    return {centre.x, 0};
}

std::string show(Tile t) {
    // Built by appending: GCC 12 warns of overlapping copies in "(" + std::to_string(x) at -O2.
    std::string out = "(";
    out += std::to_string(t.x);
    out += ", ";
    out += std::to_string(t.y);
    out += ")";
    return out;
}

Tile least(const TileSet& set) {
    for (int c = 0; c < CELLS; ++c)
        if (set.test(static_cast<std::size_t>(c))) return tile_at(c);
    return {-1, -1};
}

std::string show(const TileSet& set) {
    std::string out = "[";
    each(set, [&](Tile t) {
        if (out.size() > 1) out += ", ";
        out += show(t);
    });
    return out + "]";
}

// Tiles beyond the wall must be left out: (1, -1) would get cell number H - 1, which is the tile
// (0, H - 1).
TileSet blast_area(Tile t) {
    TileSet out;
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j)
            if (on_grid({t.x + i, t.y + j})) put(out, {t.x + i, t.y + j});
    return out;
}

}  // namespace level
