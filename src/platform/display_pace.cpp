#include "platform/display_pace.hpp"

DisplayFrame pace_display_frame(double now_ms, double due_ms, int fps) {
    const double interval = 1000.0 / fps;
    // Display frames arrive a little early or late; one that comes up to a
    // quarter of a game frame early still runs, or a 60 Hz screen would drop
    // every frame that came a hair before its time.
    if (now_ms < due_ms - interval / 4) return {false, due_ms};
    // The beat keeps the game's own rate, whatever the display's: on a 144 Hz
    // screen game frames fall two or three display frames apart, 60 a second.
    double next = due_ms + interval;
    // More than a whole frame behind (a slow machine, a tab that was hidden):
    // the beat starts again from here rather than catching up in a burst.
    if (next < now_ms) next = now_ms + interval;
    return {true, next};
}
