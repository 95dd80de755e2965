/*
 * Checks when a SpriteClass scales its pictures and which sizes it keeps as Sprite::tile_size
 * changes. at_tile() sets the size and renews the render context, which only prepares the picture;
 * the scaling waits for the first picture() call, and made_count() tells how many were made. The
 * tile size is shared by the whole program, so the fixture saves it and puts it back. The last
 * test repeats the check through the running game.
 */
#include "base/sprite_class.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/sprite.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/door.hpp"
#include "sprites/player.hpp"
#include "sprites/sidebar.hpp"

namespace {

class LazyScaling : public ::testing::Test {
protected:
    void SetUp() override {
        res::set_root(GameHarness::default_resource_root());
        old_tile_ = Sprite::tile_size;
    }
    void TearDown() override { Sprite::tile_size = old_tile_; }

    // The size must be set before the context is renewed, as the pictures are prepared for the
    // size in force. No viewport is needed: the key's callback ignores it.
    void at_tile(int tile) {
        Sprite::tile_size = tile;
        key.update_render_context(nullptr);
    }

    // Built anew for each test, so made_count() starts at 0. The picture covers 1 by 1 tiles,
    // which makes its width equal to the tile size.
    SpriteClass key{"LazyKey",
                    [](SpriteClass& cls, const Viewport*) { cls.prepare_picture("key", "items/key/key.png", 1, 1); }};

private:
    int old_tile_ = 32;
};

}  // namespace

TEST_F(LazyScaling, ScalesWhenFirstAskedAndNeverAgainAtTheSameSize) {
    at_tile(50);
    EXPECT_EQ(key.made_count(), 0);  // preparing scales nothing
    const Picture first = key.picture("key");
    EXPECT_EQ(first.width(), 50);
    EXPECT_EQ(key.made_count(), 1);
    EXPECT_EQ(first.differing_pixels(key.base_picture("items/key/key.png").scaled(50, 50)), 0);

    at_tile(50);  // a reload at an unchanged size
    EXPECT_TRUE(key.picture("key").is(first));
    EXPECT_EQ(key.made_count(), 1);
}

TEST_F(LazyScaling, ATripUpThroughTwoSizesComesBackToEachOfThemAtOnce) {
    // The window's sizes of a trip 450p -> 1080p -> 4K -> 450p -> 4K -> 1080p -> 450p.
    struct Visit {
        int tile;
        int made;  // pictures made so far, after drawing at this size
    };
    // Going up keeps the smaller sizes, so the returns to 50 make nothing. Going down lets the
    // larger ones go, so 240 and 120 are made a second time: 3 pictures on the way up and 2 more
    // later give 5.
    const std::vector<Visit> trip = {{50, 1}, {120, 2}, {240, 3}, {50, 3}, {240, 4}, {120, 5}, {50, 5}};
    for (const Visit& visit : trip) {
        SCOPED_TRACE(visit.tile);
        at_tile(visit.tile);
        EXPECT_EQ(key.picture("key").width(), visit.tile);
        EXPECT_EQ(key.made_count(), visit.made);
    }
}

TEST_F(LazyScaling, KeepsTheSmallerSizeForTheWayBackAndLetsTheLargerGo) {
    at_tile(50);
    const Picture small = key.picture("key");
    at_tile(120);
    EXPECT_EQ(key.made_count(), 1);  // nothing drawn yet at the new size
    EXPECT_EQ(key.picture("key").width(), 120);
    EXPECT_EQ(key.made_count(), 2);

    at_tile(50);
    EXPECT_TRUE(key.picture("key").is(small));
    EXPECT_EQ(key.made_count(), 2);

    at_tile(120);  // the larger pictures were not kept while small
    EXPECT_EQ(key.picture("key").width(), 120);
    EXPECT_EQ(key.made_count(), 3);

    at_tile(200);
    // Passing through 200 without drawing must not cost the pictures of 120, so the count stays at
    // 3.
    at_tile(120);  // never drawn at 200: back at once
    EXPECT_EQ(key.picture("key").width(), 120);
    EXPECT_EQ(key.made_count(), 3);
}

TEST(LazyScalingInGame, AClassFirstDrawnAfterAResizeComesOutAtTheNewTileSize) {
    GameHarness harness;
    harness.load();
    harness.step();
    harness.user_resizes(1920, 1080);
    // The width holds 13 tiles and a side bar of 360: 13 * 120 + 360 = 1920. The height holds 9
    // tiles: 9 * 120 = 1080.
    ASSERT_EQ(Sprite::tile_size, 120);
    harness.enter_floor("00");
    harness.step();
    const auto& walk = Player::sprite_class().frames("sword/walk/down");
    EXPECT_EQ(walk.at(0).width(), 120);
    EXPECT_EQ(walk.at(0).height(), 180);
    EXPECT_EQ(SideBar::sprite_class().picture("strip").width(), 360);
    EXPECT_EQ(harness.sprites().of_class<SideBar>().front()->image().height(), 1080);
    harness.user_resizes(800, 450);
    // Asked without a step in between: the resize alone must bring the frames to the new size.
    EXPECT_EQ(Player::sprite_class().frames("sword/walk/down").at(0).width(), 50);
}
