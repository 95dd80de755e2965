#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.hpp"

// The sanitizers see allocations through SDL's own frames only with full
// stack walks; memory that SDL and the graphics drivers it loads keep until
// the process ends is theirs, not a leak of the game.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }

// Every test runs headless: an offscreen window and a silent audio driver.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The window's picture in plain memory: an accelerated one would load the
    // system's GL driver, whose allocations the leak checker reports.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    media::start();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
