#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/picture.hpp"

// The game's side of the web page it runs in (browser builds only).
namespace page {

// From now on the page decides the canvas's size: it sends the size it wants
// (page_resized in page.cpp) as a desktop sends a player's resize, and the
// game's own resize rules answer it. SDL's own following of the browser
// window is switched off; it would answer every resize with the old size.
void take_over_layout();
// The size the page last said it has for the canvas, in device pixels; none
// before it has said.
std::optional<std::pair<int, int>> canvas_room();

// The touch controls press the game's usual keys (telmarch_page_key); with
// the player's own keys (--keys) each usual key given here presses the
// chosen one instead, as SDL scancodes.
void route_touch_keys(std::vector<std::pair<int, int>> usual_to_chosen);

// Runs `frame` at the display's frames, at most `fps` times a second (a
// display may refresh faster), until `stop` is called; returns at once,
// since a page may never block its thread in a loop of its own.
void run_frames(void (*frame)(), int fps);
void stop_frames();

// Puts the given areas of the window's picture (32-bit pixels, `pitch` bytes
// a row) on the canvas, and nothing else: SDL's own browser side copies the
// whole picture for every frame, whatever changed. Every frame shown here or
// by SDL counts in the page's `Module.framesShown`.
void show_areas(const void* pixels, int width, int height, int pitch, const std::vector<Rect>& areas);
void count_frame_shown();

// Tells the page the game has ended: `status` 0 for a player's exit, 1 with
// the line that said why for a failure.
void report_end(int status, const char* why);

// For the page's tests, which compare every frame on the canvas with the same
// frame drawn whole (a frame shown in changed areas only must look the same):
// `draw` draws the frame shown last afresh, into a picture from blank_canvas
// of the canvas's size. The page calls Module._telmarch_page_full_redraw() for
// it (page.cpp), and Module.onFrameShown, when set, after every frame shown.
Picture blank_canvas(int width, int height);
void offer_full_redraw(std::function<Picture()> draw);

}  // namespace page
