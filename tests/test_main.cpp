#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.hpp"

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
