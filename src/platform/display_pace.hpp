#pragma once

// A browser calls the game once per frame of its display, which may refresh
// 120 or 144 times a second or more; the game still runs at most its own
// frames per second there. This decides which display frames run a game frame.
struct DisplayFrame {
    bool step;      // whether this display frame runs a game frame
    double due_ms;  // when the next game frame is due: pass it to the next call
};

// `now_ms` is this display frame's time on a steady clock; `due_ms` the
// previous answer's, or the first display frame's own time to begin with.
DisplayFrame pace_display_frame(double now_ms, double due_ms, int fps);
