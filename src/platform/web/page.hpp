#pragma once

// The game's side of the web page it runs in (browser builds only).
namespace page {

// From now on the page decides the canvas's size: it sends the size it wants
// (page_resized in page.cpp) as a desktop sends a player's resize, and the
// game's own resize rules answer it. SDL's own following of the browser
// window is switched off; it would answer every resize with the old size.
void take_over_layout();

// Runs `frame` at the display's frames, at most `fps` times a second (a
// display may refresh faster), until `stop` is called; returns at once,
// since a page may never block its thread in a loop of its own.
void run_frames(void (*frame)(), int fps);
void stop_frames();

// Tells the page the game has ended: `status` 0 for a player's exit, 1 with
// the line that said why for a failure.
void report_end(int status, const char* why);

}  // namespace page
