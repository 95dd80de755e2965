#include <gtest/gtest.h>

#include <cstdlib>

#include "class_wide_state.hpp"
#include "harness/environment.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"

// Every test runs headless: an offscreen window and a silent audio driver.
int main(int argc, char** argv) {
    use_headless_drivers();
    Media media;
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ClassWideState);
    const int status = RUN_ALL_TESTS();
    Sprite::release_class_pictures();
    return status;
}
