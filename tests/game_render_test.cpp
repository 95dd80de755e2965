#include <gtest/gtest.h>

#include "harness/game_harness.hpp"

namespace {

// What the frame would show if the whole window were filled first.
Picture drawn_over_full_fill(const Sprites& sprites, const Picture& like) {
    Picture reference = like.copy();
    reference.fill(Game::FILL_COLOR);
    for (const SpritePtr& sprite : sprites.by_z_index()) {
        const Picture picture = sprite->image();
        const auto at = sprite->rect();
        if (picture && at) reference.draw(picture, at->x, at->y);
    }
    return reference;
}

void expect_same_pixels(const Picture& shown, const Picture& expected) {
    ASSERT_EQ(shown.width(), expected.width());
    ASSERT_EQ(shown.height(), expected.height());
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "pixel " << x << "," << y;
        }
    }
}

}  // namespace

// At 888 x 500 (tile 55) the sidebar is 165 pixels wide and the room begins
// at 173: the fill colour must still show in the strip between them and in
// the rows below the sidebar, though only uncovered parts are filled.
TEST(GameRender, FillsOnlyWhatNoOpaquePictureCoversWithTheSamePicture) {
    GameHarness harness(GameHarness::default_resource_root(), {1000, 500});
    harness.load();
    harness.enter_floor("00");
    harness.step();
    harness.step({}, {KeyboardKey::Right}, 40);
    const Picture& screen = harness.render_context->screen;
    ASSERT_EQ(screen.width(), 888);
    for (int x : {165, 168, 172}) EXPECT_EQ(screen.pixel(x, 100), Game::FILL_COLOR) << x;
    EXPECT_EQ(screen.pixel(10, 497), Game::FILL_COLOR);
    expect_same_pixels(screen, drawn_over_full_fill(harness.sprites(), screen));

    // The menu, whose overlay covers everything.
    harness.load();
    harness.step();
    expect_same_pixels(screen, drawn_over_full_fill(harness.sprites(), screen));
}
