/*
 * Feeds chosen display times to pace_display_frame and checks whether the game steps on that
 * display frame and when the next step falls due. The first test makes single calls around one due
 * time. The second chains calls, handing each returned due_ms to the next, so it catches drift
 * that a single call can't show. Times are plain millisecond numbers, so no real clock or display
 * takes part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/display_pace.hpp"

namespace {

constexpr int FPS = 60;
constexpr double FRAME_MS = 1000.0 / FPS;

}  // namespace

TEST(DisplayPace, OneDisplayFrame) {
    struct Case {
        const char* what;
        double now_ms;
        double due_ms;
        bool step;
        double next_due_ms;
    };
    const double due = 1000.0;
    // A game frame is about 16.67 ms. Being 2 ms early still steps, but 5.56 ms early (a third of
    // a frame) waits and leaves the due time alone. Up to one frame late, the next due time counts
    // from the old one: at 1010 it is 1016.67. At 1030 it counts from now instead and gives
    // 1046.67, so missed frames are not made up in a burst.
    const Case cases[] = {
        {"on time (and the first frame, due at its own time)", due, due, true, due + FRAME_MS},
        {"a 60 Hz frame 2 ms early still runs", due - 2.0, due, true, due + FRAME_MS},
        {"half a game frame early waits (120 Hz)", due - FRAME_MS / 2, due, false, due},
        {"a third of a game frame early waits", due - FRAME_MS / 3, due, false, due},
        {"late by less than a frame keeps the beat", due + 10.0, due, true, due + FRAME_MS},
        {"late by a whole frame keeps the beat", due + FRAME_MS, due, true, due + FRAME_MS},
        {"further behind starts the beat anew", due + 30.0, due, true, due + 30.0 + FRAME_MS},
        {"after a hidden tab no burst of frames", due + 5000.0, due, true, due + 5000.0 + FRAME_MS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const DisplayFrame frame = pace_display_frame(c.now_ms, c.due_ms, FPS);
        EXPECT_EQ(frame.step, c.step);
        EXPECT_NEAR(frame.due_ms, c.next_due_ms, 1e-9);
    }
}

// Ten seconds of display frames at the display's rate, each up to `jitter_ms`
// early or late: how many run the game, and the shortest gap between two.
TEST(DisplayPace, AtMostTheGamesRateOnEveryDisplay) {
    struct Case {
        double hertz;
        double jitter_ms;
        int game_frames;
        double shortest_gap_ms;
    };
    // Steps can only fall on display frames, so the gap between them is a whole number of those.
    // At 75 Hz two steps may be one display frame (13.33 ms) apart, at 144 Hz two (13.89 ms).
    // Jitter can bring a late frame and an early one together, which takes off twice its size:
    // 16.67 - 6 at 60 Hz with 3 ms.
    const Case cases[] = {
        {30.0, 0.0, 300, 1000.0 / 30},  // a slow display runs every frame
        {50.0, 3.0, 500, 1000.0 / 50 - 6.0}, {60.0, 0.0, 600, FRAME_MS},      {60.0, 3.0, 600, FRAME_MS - 6.0},
        {75.0, 0.0, 600, 1000.0 / 75},       {120.0, 0.0, 600, FRAME_MS},     {120.0, 1.0, 600, FRAME_MS - 2.0},
        {144.0, 0.0, 600, 2000.0 / 144},     {240.0, 0.0, 600, 3000.0 / 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        SCOPED_TRACE(c.jitter_ms);
        const int display_frames = static_cast<int>(std::lround(10 * c.hertz));
        double due = 0.0;
        // Far in the past, so the first step's gap is huge and cannot become the shortest.
        double last_step = -1e9;
        double shortest = 1e9;
        int steps = 0;
        for (int k = 0; k < display_frames; ++k) {
            // Early, on time, late, on time, ...: the worst a steady jitter does.
            const double jitter = (k % 4 == 0) ? -c.jitter_ms : (k % 4 == 2) ? c.jitter_ms : 0.0;
            const double now = k * 1000.0 / c.hertz + jitter;
            const DisplayFrame frame = pace_display_frame(now, due, FPS);
            due = frame.due_ms;
            if (!frame.step) continue;
            ++steps;
            shortest = std::min(shortest, now - last_step);
            last_step = now;
        }
        // One step of leeway, since a step may fall just inside or just outside the ten seconds.
        EXPECT_NEAR(steps, c.game_frames, 1);
        EXPECT_GE(shortest, c.shortest_gap_ms - 1e-6);
    }
}
