#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "base/viewport.hpp"
#include "platform/geometry.hpp"
#include "platform/picture.hpp"
#include "platform/window.hpp"

// The game window and the numbers every sprite places and scales itself by
// (its Viewport, which is all the sprites ever see of it).
// The picture is always close to 16:9: a sidebar strip at the left, then the
// 13 x 9 room grid whose tile size follows the picture's height. A floating
// window snaps to the picture; where the window keeps another size (maximised,
// tiled, fullscreen) the picture is the largest 16:9 that fits, centred
// between black bars. The Viewport's resolution is the picture's size.
class RenderContext : public Viewport {
public:
    // The smallest tile the window may shrink to; below it nothing is readable.
    static constexpr int MIN_TILE_SIZE = 16;
    static constexpr Color BAR_COLOR{0, 0, 0, 255};

    // Opens the desktop window with its caption and icon at the largest 16:9 size within `resolution`.
    explicit RenderContext(std::pair<int, int> resolution);
    // The same in a window of the caller's choosing.
    RenderContext(std::pair<int, int> resolution, std::unique_ptr<Window> window);

    // A size the window was given by the user: snaps it to 16:9, asks the
    // window for that size unless it is maximised or fullscreen, and lays the
    // picture out in whatever size the window really has.
    void resize(std::pair<int, int> size);
    // The sizes the window reported in one frame, in order: our own echoes
    // are passed over, and only the last other size counts, as confirmed by
    // the window's real size (a report the window has moved on from is
    // stale, and a repeat of a wish already asked for is no new one). Resizes
    // to it and returns true, or returns false when there is nothing to do.
    bool take_sizes(const std::vector<std::pair<int, int>>& reported);
    // Whether a size the window reports is one we asked for lately: the
    // window echoes every size we set, and a late echo of an earlier snap
    // in a quick series of resizes must not be taken for the user's wish.
    bool is_own_echo(std::pair<int, int> size);
    // Lays the picture out anew in the window's real size and picture, after
    // the window changed (fullscreen, maximised, restored, an echo); true
    // when the picture's size changed, so the sprites must re-scale.
    bool follow_window();
    // Desktop fullscreen on or off; off restores the last window size.
    // True when the picture's size changed.
    bool toggle_fullscreen();
    bool fullscreen() const;
    // The screensaver may run unless a game is being played at the window:
    // on the title screen, and while the window is minimised or in the
    // background, the desktop may blank the screen as it likes.
    void keep_screen_awake(bool playing);
    // Shows what was drawn into `screen`.
    void present();
    // Shows only these parts of `screen` (in its pixels).
    void present(const std::vector<Rect>& areas);
    // Counts the layouts: `screen` is a new picture, with nothing of the
    // last frame in it, whenever this changes.
    int layouts() const { return layouts_; }

    // The largest near-16:9 size that fits into `size`, never below the minimum tile.
    static std::pair<int, int> snap_to_16_9(std::pair<int, int> size);

    // The picture everything is drawn into: the part of the window it covers.
    Picture screen;
    // The window's real size in pixels, and where the picture lies in it.
    std::pair<int, int> window_size{0, 0};
    Rect picture_area;

private:
    void lay_out(const Picture& window_picture);

    std::unique_ptr<Window> window_;
    Picture window_picture_;
    // The size asked for last, and every request whose echo may still come.
    std::pair<int, int> wanted_{0, 0};
    std::vector<std::pair<int, int>> asked_;
    int layouts_ = 0;
};
