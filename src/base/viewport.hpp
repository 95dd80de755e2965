#pragma once

#include <utility>

// The numbers of the window that sprites place and scale themselves by: the
// window's size in pixels, the tile size, the sidebar strip at the left and
// the scaling of menu design pixels (a 50-pixel tile) to the real tile.
struct Viewport {
    std::pair<int, int> resolution{0, 0};
    int tile_size = 0;
    int sidebar_width = 0;
    double scaling = 1.0;
};
