#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/window.hpp"

// Every test runs headless: an offscreen window and a silent audio driver.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    media::start();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
