/*
 * Checks how a requested window size becomes a 16:9 picture, a tile size, a sidebar width and a
 * scaling factor. Two parameter tables hold worked sizes: one for windows that accept the snapped
 * size, one for windows that keep their own and get black bars. The single tests cover the start
 * size and whether the window is asked to change. Tests that need control of the window give the
 * context a FakeWindow and keep a reference to it, while the others take the context from a
 * GameHarness.
 */
#include <gtest/gtest.h>

#include "harness/fakes.hpp"
#include "harness/game_harness.hpp"
#include "render_context.hpp"

namespace {

// In these rows the grid is 16 by 9 tiles, rounded down, and the sidebar takes what 13 tiles leave
// over. For 1000x500 the width is 500 * 16 / 9 = 888, the tile 500 / 9 = 55, the sidebar 888 - 13
// * 55 = 173 and the scaling 55 / 50 = 1.1.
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
                         [](const auto& named) {
                             // The test framework needs unique names made of letters, digits or
                             // underscores, so a case is called for example 1000x500.
                             return std::to_string(named.param.given.first) + "x" +
                                    std::to_string(named.param.given.second);
                         });

// A window that keeps a size of its own (maximised, tiled, a window manager
// that refuses ours): the picture is the largest 16:9 that fits, centred
// between black bars, and the grid follows the picture, not the window.
struct LetterboxCase {
    std::pair<int, int> window;
    Rect picture;
    int tile_size;
    int sidebar_width;
};

class Letterbox : public ::testing::TestWithParam<LetterboxCase> {};

TEST_P(Letterbox, PictureIsCentredBetweenBlackBarsAndTheGridFollowsIt) {
    const LetterboxCase& c = GetParam();
    auto window = std::make_unique<FakeWindow>();
    // The reference is taken before the move, because the pointer is empty afterwards; the window
    // itself stays where it is while the context owns it.
    FakeWindow& fake = *window;
    RenderContext rc({800, 450}, std::move(window));
    // Refusal is switched on after construction, so it applies to the resize under test.
    fake.refuses_sizes = true;
    fake.size = c.window;
    rc.resize(c.window);

    EXPECT_EQ(fake.requests.back(), RenderContext::snap_to_16_9(c.window));  // asked, refused
    EXPECT_EQ(rc.window_size, c.window);
    EXPECT_EQ(rc.picture_area, c.picture);
    // At 1920x1061 the picture is 1061 * 16 / 9 = 1886 wide, which leaves 34 columns, 17 on each
    // side.
    EXPECT_EQ(rc.resolution, (std::pair{c.picture.w, c.picture.h}));
    EXPECT_EQ(rc.tile_size, c.tile_size);
    EXPECT_EQ(rc.sidebar_width, c.sidebar_width);
    EXPECT_DOUBLE_EQ(rc.scaling, c.tile_size / 50.0);
    ASSERT_EQ(rc.screen.width(), c.picture.w);
    ASSERT_EQ(rc.screen.height(), c.picture.h);

    // What is drawn at the picture's corners lands at the picture's place in the window.
    const Color drawn{200, 200, 100, 255};
    const Color bar = RenderContext::BAR_COLOR;
    rc.screen.fill(drawn);
    const Picture whole = fake.picture();
    const Rect& p = c.picture;
    EXPECT_EQ(whole.pixel(p.x, p.y), drawn);
    EXPECT_EQ(whole.pixel(p.x + p.w - 1, p.y + p.h - 1), drawn);
    // Bars at the sides exist only when the picture is inset; otherwise x - 1 would lie outside
    // the window. For 1920x1061 the columns tested are 16 and 1903, right beside the picture.
    if (p.x > 0) {
        EXPECT_EQ(whole.pixel(p.x - 1, p.y), bar);
        EXPECT_EQ(whole.pixel(p.x + p.w, p.y + p.h - 1), bar);
    }
    // The same test for bars above and below: at 800x600 the rows are 74 and 525.
    if (p.y > 0) {
        EXPECT_EQ(whole.pixel(p.x, p.y - 1), bar);
        EXPECT_EQ(whole.pixel(p.x + p.w - 1, p.y + p.h), bar);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, Letterbox,
    ::testing::Values(LetterboxCase{{1920, 1061}, {17, 0, 1886, 1061}, 117, 365},  // maximised under a panel
                      LetterboxCase{{1920, 1200}, {0, 60, 1920, 1080}, 120, 360},  // 16:10
                      LetterboxCase{{800, 600}, {0, 75, 800, 450}, 50, 150},       // tiled tall
                      LetterboxCase{{1280, 720}, {0, 0, 1280, 720}, 80, 240}),     // already 16:9: no bars
    [](const auto& test_case) {
        return std::to_string(test_case.param.window.first) + "x" + std::to_string(test_case.param.window.second);
    });

TEST(RenderContextWindow, FloatingWindowSnapsExactlyWithoutBars) {
    auto window = std::make_unique<FakeWindow>();
    FakeWindow& fake = *window;
    RenderContext rc({800, 450}, std::move(window));
    rc.resize({1000, 500});
    EXPECT_EQ(fake.size, (std::pair{888, 500}));
    EXPECT_EQ(rc.resolution, (std::pair{888, 500}));
    EXPECT_EQ(rc.picture_area, (Rect{0, 0, 888, 500}));
    EXPECT_EQ(rc.tile_size, 55);
}

TEST(RenderContextWindow, MaximisedWindowIsAskedForNothing) {
    auto window = std::make_unique<FakeWindow>();
    FakeWindow& fake = *window;
    RenderContext rc({800, 450}, std::move(window));
    // Counted after construction, so that only requests made by the resize can change the number.
    const std::size_t asked = fake.requests.size();
    fake.maximised = true;
    fake.size = {1920, 1061};
    rc.resize({1920, 1061});
    EXPECT_EQ(fake.requests.size(), asked);
    EXPECT_EQ(rc.picture_area, (Rect{17, 0, 1886, 1061}));
}

TEST(RenderContext, OpensAtStartSizeWithGridNumbers) {
    GameHarness harness;
    const RenderContext& rc = *harness.render_context;
    EXPECT_EQ(rc.resolution, (std::pair{800, 450}));
    EXPECT_EQ(rc.tile_size, 50);
    EXPECT_EQ(rc.sidebar_width, 150);
}

}  // namespace
