#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

// A background scaled ahead in bands, a few ms each, must come out exactly
// as scaled in one piece: the room would otherwise look different depending
// on whether it was made ready ahead or in the frame of its door.
TEST(ScalingInBands, GivesThePixelsOfScalingTheWholeAtOnce) {
    GameHarness harness;
    struct Case {
        std::string picture;
        int width;
        int height;
        int at_least_bands;
    };
    const std::vector<Case> cases = {
        {"room/room_crypt.png", 3120, 2160, 4},    // a background at 4K: four times as high
        {"room/room_crypt.png", 1560, 1080, 2},    // at 1080p: twice
        {"room/room_crypt.png", 650, 450, 1},      // at 800 x 450: smaller, scaled whole
        {"room/room_crypt.png", 1543, 1061, 1},    // a maximised window's odd size, scaled whole
        {"room/room_default.png", 2600, 1800, 2},  // the default room's larger source, twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture + " at " + std::to_string(c.width) + " x " + std::to_string(c.height));
        const Picture source = Picture::load(GameHarness::default_resource_root() + "/img/" + c.picture);
        ScalingInBands scaling(source, c.width, c.height);
        int bands = 0;
        EXPECT_FALSE(scaling.result());
        while (!scaling.done()) {
            scaling.next_band();
            ASSERT_LT(++bands, 1000);
        }
        EXPECT_GE(bands, c.at_least_bands);
        const Picture banded = scaling.result();
        ASSERT_TRUE(banded);
        EXPECT_EQ(banded.opaque(), source.opaque());
        EXPECT_EQ(banded.differing_pixels(source.scaled(c.width, c.height)), 0);
        // Handed over alone, it is made ready for drawing without a copy of its pixels.
        const Picture taken = scaling.take();
        EXPECT_TRUE(taken.is(banded));
        EXPECT_FALSE(scaling.result());
    }
}
