#pragma once

#include <memory>
#include <utility>

#include "platform/picture.hpp"
#include "platform/window.hpp"

// The game window and the numbers every sprite places and scales itself by.
// The picture is always close to 16:9: a sidebar strip at the left, then the
// 13 x 9 room grid whose tile size follows the window height.
class RenderContext {
public:
    // The smallest tile the window may shrink to; below it nothing is readable.
    static constexpr int MIN_TILE_SIZE = 16;

    // Opens the window with its caption and icon at the largest 16:9 size within `resolution`.
    explicit RenderContext(std::pair<int, int> resolution);

    // Snaps a given window size to 16:9, re-creates the window at that size
    // and recomputes tile size, sidebar width and scaling.
    void resize(std::pair<int, int> size);
    // Shows what was drawn into `screen`.
    void present();

    // The largest near-16:9 size that fits into `size`, never below the minimum tile.
    static std::pair<int, int> snap_to_16_9(std::pair<int, int> size);

    std::pair<int, int> resolution{0, 0};
    Picture screen;
    int tile_size = 0;
    int sidebar_width = 0;
    double scaling = 1.0;

private:
    std::unique_ptr<Window> window_;
};
