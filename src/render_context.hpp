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
    // Called every frame with the sizes the window reported in it, in
    // order. Once the window has been still for SETTLE_FRAMES, asks for the
    // 16:9 fit of the size it was given, unless it has it, and asks again
    // (at longer and longer waits) while a window manager keeps it off.
    // True when the picture's size changed, so the sprites must re-scale.
    bool take_sizes(const std::vector<std::pair<int, int>>& reported);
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
    // The window the picture is laid out in.
    Window& window() { return *window_; }
    // Counts the layouts: `screen` is a new picture, with nothing of the
    // last frame in it, whenever this changes.
    int layouts() const { return layouts_; }

    // The largest near-16:9 size that fits into `size`, never below the minimum tile.
    static std::pair<int, int> snap_to_16_9(std::pair<int, int> size);

    // Frames without a reported size before the window counts as still
    // (a tenth of a second): long enough to span the gaps of a drag.
    static constexpr int SETTLE_FRAMES = 6;
    // How often a refused fit is asked for again, each wait twice the last.
    static constexpr int MAX_TRIES = 5;
    // The most still frames a window can take to come to rest: every try's wait in turn.
    static constexpr int REST_FRAMES = SETTLE_FRAMES * ((1 << (MAX_TRIES + 1)) - 1);

    // The picture everything is drawn into: the part of the window it covers.
    Picture screen;
    // The window's real size in pixels, and where the picture lies in it.
    std::pair<int, int> window_size{0, 0};
    Rect picture_area;

private:
    void lay_out(const Picture& window_picture);

    std::unique_ptr<Window> window_;
    Picture window_picture_;
    // The size asked for last.
    std::pair<int, int> wanted_{0, 0};
    // Whether the window is still and at its fit (or given up on), the
    // frames it has been still, and the fits asked for since it moved.
    bool resting_ = true;
    int still_frames_ = 0;
    int tries_ = 0;
    int layouts_ = 0;
};
