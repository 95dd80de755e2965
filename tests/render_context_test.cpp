#include <gtest/gtest.h>

#include "harness/game_harness.hpp"
#include "render_context.hpp"

namespace {

struct ResizeCase {
    std::pair<int, int> given;
    std::pair<int, int> resolution;
    int tile_size;
    int sidebar_width;
    double scaling;
};

class ResizeTable : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeTable, SnapsToSixteenByNineAndDerivesTheGrid) {
    const ResizeCase& c = GetParam();
    GameHarness harness;
    RenderContext& rc = *harness.render_context;
    rc.resize(c.given);
    EXPECT_EQ(rc.resolution, c.resolution);
    EXPECT_EQ(rc.tile_size, c.tile_size);
    EXPECT_EQ(rc.sidebar_width, c.sidebar_width);
    EXPECT_DOUBLE_EQ(rc.scaling, c.scaling);
    EXPECT_EQ(rc.screen.width(), c.resolution.first);
    EXPECT_EQ(rc.screen.height(), c.resolution.second);
}

INSTANTIATE_TEST_SUITE_P(WorkedNumbers, ResizeTable,
                         ::testing::Values(ResizeCase{{800, 450}, {800, 450}, 50, 150, 1.0},
                                           ResizeCase{{1000, 500}, {888, 500}, 55, 173, 1.1},
                                           ResizeCase{{640, 480}, {640, 360}, 40, 120, 0.8},
                                           ResizeCase{{900, 400}, {711, 400}, 44, 139, 0.88},
                                           ResizeCase{{801, 450}, {800, 450}, 50, 150, 1.0},
                                           // Tiny windows keep a readable tile of 16 pixels.
                                           ResizeCase{{100, 40}, {256, 144}, 16, 48, 0.32},
                                           ResizeCase{{5, 5}, {256, 144}, 16, 48, 0.32}),
                         [](const auto& info) {
                             return std::to_string(info.param.given.first) + "x" +
                                    std::to_string(info.param.given.second);
                         });

TEST(RenderContext, OpensAtStartSizeWithGridNumbers) {
    GameHarness harness;
    const RenderContext& rc = *harness.render_context;
    EXPECT_EQ(rc.resolution, (std::pair{800, 450}));
    EXPECT_EQ(rc.tile_size, 50);
    EXPECT_EQ(rc.sidebar_width, 150);
}

}  // namespace
