#include "render_context.hpp"

#include "res.hpp"

namespace {
constexpr int GRID_WIDTH = 13;
constexpr int GRID_HEIGHT = 9;
}  // namespace

RenderContext::RenderContext(std::pair<int, int> wanted)
    : window_(std::make_unique<Window>("Telmarch2 - Vesperhold", Picture::load(res::IMG_DIR + "icon.png"))) {
    resize(wanted);
    const auto [min_w, min_h] = snap_to_16_9({0, 0});
    window_->set_minimum_size(min_w, min_h);
}

std::pair<int, int> RenderContext::snap_to_16_9(std::pair<int, int> size) {
    const auto [w, h] = size;
    const std::pair<int, int> by_width{w, static_cast<int>(w * 9.0 / 16.0)};
    const std::pair<int, int> by_height{static_cast<int>(h * 16.0 / 9.0), h};
    std::pair<int, int> snapped = by_width.first > by_height.first ? by_height : by_width;
    // A tiny window would scale every picture to nothing.
    const int min_height = MIN_TILE_SIZE * GRID_HEIGHT;
    if (snapped.second < min_height) snapped = {static_cast<int>(min_height * 16.0 / 9.0), min_height};
    return snapped;
}

void RenderContext::resize(std::pair<int, int> size) {
    resolution = snap_to_16_9(size);
    screen = window_->set_size(resolution.first, resolution.second);
    tile_size = resolution.second / GRID_HEIGHT;
    sidebar_width = resolution.first - GRID_WIDTH * tile_size;
    scaling = tile_size / 50.0;
}

void RenderContext::present() { window_->present(); }
