#pragma once

#include <utility>

#include "base/sprite.hpp"
#include "base/viewport.hpp"

// The window size the menu draws for. Before any window is known, a 16:9
// window of the class-wide tile size stands in.
inline std::pair<int, int> menu_resolution(const Viewport* viewport) {
    if (viewport != nullptr) return viewport->resolution;
    return {16 * Sprite::tile_size, 9 * Sprite::tile_size};
}
