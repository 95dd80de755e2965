#include "render_context.hpp"

#include <algorithm>

#include "base/res.hpp"
#include "util/grid.hpp"

namespace {
constexpr int GRID_WIDTH = grid::COLUMNS;
constexpr int GRID_HEIGHT = grid::ROWS;

std::pair<int, int> size_of(const Picture& picture) { return {picture.width(), picture.height()}; }
}  // namespace

RenderContext::RenderContext(std::pair<int, int> wanted)
    : RenderContext(wanted,
                    std::make_unique<SdlWindow>("Telmarch2 - Vesperhold", Picture::load(res::IMG_DIR + "icon.png"))) {}

RenderContext::RenderContext(std::pair<int, int> wanted, std::unique_ptr<Window> window) : window_(std::move(window)) {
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
    if (window_->takes_size_requests()) {
        wanted_ = snap_to_16_9(size);
        window_->request_size(wanted_.first, wanted_.second);
    }
    lay_out(window_->picture());
}

bool RenderContext::take_sizes(const std::vector<std::pair<int, int>>& reported) {
    // Any report, the user's or the echo of our own request, means the
    // window is moving: wait until it has been still for a moment.
    if (!reported.empty()) {
        resting_ = false;
        still_frames_ = 0;
        tries_ = 0;
        return false;
    }
    if (resting_ || ++still_frames_ < (SETTLE_FRAMES << tries_)) return false;
    still_frames_ = 0;
    if (!window_->takes_size_requests()) {
        resting_ = true;
        return false;
    }
    // Asked only once the window is still, from what it has then: a request
    // in the middle of a drag is refused or lands after the user's next size.
    const std::pair<int, int> given = window_->given_size();
    const std::pair<int, int> real = window_->real_size();
    // A window that has the size we asked for is at its fit: snapping that
    // again would shave a pixel off at a time.
    const bool at_fit = real == snap_to_16_9(given) || (real == given && real == wanted_);
    if (at_fit || tries_ >= MAX_TRIES) {
        resting_ = true;
        return false;
    }
    // A window manager may refuse while the user still holds the edge and
    // say nothing when it is let go: ask again, less and less often.
    ++tries_;
    const auto before = resolution;
    resize(given);
    return resolution != before;
}

bool RenderContext::follow_window() {
    // Laid out afresh every time: the window's picture may have been made
    // anew even where its size came back to what it was.
    const auto before = resolution;
    lay_out(window_->picture());
    return resolution != before;
}

bool RenderContext::toggle_fullscreen() {
    window_->set_fullscreen(!window_->fullscreen());
    return follow_window();
}

bool RenderContext::fullscreen() const { return window_->fullscreen(); }

void RenderContext::lay_out(const Picture& window_picture) {
    ++layouts_;
    window_picture_ = window_picture;
    window_size = size_of(window_picture);
    // A window that took the size we asked for shows exactly that; any other
    // window shows the largest 16:9 picture that fits.
    resolution = window_size == wanted_ ? wanted_ : snap_to_16_9(window_size);
    picture_area = {std::max(0, (window_size.first - resolution.first) / 2),
                    std::max(0, (window_size.second - resolution.second) / 2), resolution.first, resolution.second};
    if (resolution == window_size) {
        screen = window_picture;
    } else {
        window_picture_.fill(BAR_COLOR);
        screen = window_picture.view(picture_area);
    }
    tile_size = resolution.second / GRID_HEIGHT;
    sidebar_width = resolution.first - GRID_WIDTH * tile_size;
    scaling = tile_size / 50.0;
}

void RenderContext::keep_screen_awake(bool playing) { window_->allow_screensaver(!(playing && window_->in_front())); }

void RenderContext::present() { window_->present(); }

void RenderContext::present(const std::vector<Rect>& areas) {
    std::vector<Rect> in_window;
    in_window.reserve(areas.size());
    for (const Rect& a : areas) in_window.push_back({a.x + picture_area.x, a.y + picture_area.y, a.w, a.h});
    window_->present_areas(in_window);
}
