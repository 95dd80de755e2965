#include <gtest/gtest.h>

#include <cstdlib>

#include "class_wide_state.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"

// Every test runs headless: an offscreen window and a silent audio driver.
int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The window's picture in plain memory: an accelerated one would load the
    // system's GL driver, whose allocations the leak checker reports.
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    Media media;
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWideState);
    const int status = RUN_ALL_TESTS();
    Sprite::release_class_pictures();
    return status;
}
