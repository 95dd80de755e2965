/*
 * Checks pushed stones and what the stone kinds have in common. move() decides at once: it either
 * refuses and changes nothing, or sets the new position and starts a cooldown. rect() uses that
 * cooldown to draw the stone behind its position, and update() runs it down by context.delta_t
 * until picture and position meet.
 */
#include "sprites/stone.hpp"

#include <gtest/gtest.h>

#include "base/context.hpp"
#include "base/stand_in.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/door.hpp"

namespace {

class PushedStone : public ::testing::Test {
protected:
    void SetUp() override { res::set_root(GameHarness::default_resource_root()); }

    // The stone goes into the room's list as well as to the caller, so later pushes find it there
    // as an obstacle.
    std::shared_ptr<MovableStone> stone_at(int x, int y) {
        auto stone = std::make_shared<MovableStone>(x, y);
        context.sprites->append(stone);
        return stone;
    }

    Context context;
};

}  // namespace

TEST_F(PushedStone, EntersTheWallOnlyAtADoorCentre) {
    context.sprites->append(std::make_shared<Door>("TOP", "room01"));
    auto centre = stone_at(6, 1);
    auto beside_left = stone_at(5, 1);
    auto beside_right = stone_at(7, 1);
    EXPECT_TRUE(centre->move(Facing::FACING_UP, context));
    EXPECT_EQ(centre->position, Position(6, 0));
    // The door's picture spans (5, 0) to (7, 0), but only its centre is a way out.
    EXPECT_FALSE(beside_left->move(Facing::FACING_UP, context));
    // The centre stone now stands on (6, 0), while these two aim at (5, 0) and (7, 0), so it is
    // the wall that stops them and not that stone.
    EXPECT_FALSE(beside_right->move(Facing::FACING_UP, context));
    EXPECT_EQ(beside_left->position, Position(5, 1));
}

TEST_F(PushedStone, AStoneInTheDoorwayNeverMovesAgain) {
    context.sprites->append(std::make_shared<Door>("LEFT", "room01"));
    auto stone = stone_at(0, 4);
    // Pushing it back into the room would take a creature outside the grid;
    // every other way leads off the grid or onto plain wall.
    for (Facing facing : {Facing::FACING_UP, Facing::FACING_DOWN, Facing::FACING_LEFT}) {
        EXPECT_FALSE(stone->move(facing, context));
    }
    EXPECT_EQ(stone->position, Position(0, 4));
}

TEST_F(PushedStone, AnythingAnchoredOnTheTargetBlocks) {
    for (SpriteType kind : {SpriteType::ITEM, SpriteType::GHOST, SpriteType::STATIC, SpriteType::ENEMY}) {
        context.sprites = std::make_shared<Sprites>();
        auto stone = stone_at(4, 4);
        context.sprites->append(std::make_shared<StandIn>(kind, Position(5, 4)));
        EXPECT_FALSE(stone->move(Facing::FACING_RIGHT, context)) << static_cast<int>(kind);
        EXPECT_EQ(stone->position, Position(4, 4));
        // A refused push must leave no trace: a facing or a cooldown set here would make the
        // picture slide although the stone stayed.
        EXPECT_FALSE(stone->facing.has_value());
        EXPECT_EQ(stone->move_cooldown_current, 0);
    }
}

TEST_F(PushedStone, SlidesItsPictureFromTheTileItLeft) {
    auto stone = stone_at(4, 4);
    // rect() is in window pixels, so both statics are fixed first; with no sidebar width, column 5
    // starts at 5 * 50 = 250.
    Sprite::tile_size = 50;
    Sprite::sidebar_width = 0;
    ASSERT_TRUE(stone->move(Facing::FACING_RIGHT, context));
    EXPECT_EQ(stone->position, Position(5, 4));
    // The position is already (5, 4), but the picture still starts at 200, the tile it left.
    EXPECT_EQ(stone->rect(), (Rect{5 * 50 - 50, 4 * 50, 50, 50}));
    context.delta_t = 100;
    stone->update(context);
    // Halfway: half a tile left of its new tile.
    EXPECT_EQ(stone->rect(), (Rect{5 * 50 - 25, 4 * 50, 50, 50}));
    // A push while sliding is taken, and the slide starts again from the tile just left.
    ASSERT_TRUE(stone->move(Facing::FACING_DOWN, context));
    EXPECT_EQ(stone->position, Position(5, 5));
    // The half tile still open to the right is dropped: x jumps to 250 and only y slides, from 200
    // to 250.
    EXPECT_EQ(stone->rect(), (Rect{5 * 50, 5 * 50 - 50, 50, 50}));
    context.delta_t = 250;
    stone->update(context);
    // The slide lasts 200, so 250 overshoots and the cooldown ends below zero. The picture must
    // stop on its tile and not run past it.
    EXPECT_LT(stone->move_cooldown_current, 0);
    EXPECT_EQ(stone->rect(), (Rect{5 * 50, 5 * 50, 50, 50}));
}

TEST_F(PushedStone, StopsAtTheEdgeOfTheGrid) {
    auto stone = stone_at(1, 1);
    // The target (1, 0) is inside the grid but is wall without a door; the corner stone below aims
    // at column -1, off the grid.
    EXPECT_FALSE(stone->move(Facing::FACING_UP, context));
    auto corner = stone_at(0, 0);
    EXPECT_FALSE(corner->move(Facing::FACING_LEFT, context));
}

TEST(Stones, AreObstaclesOnTheirOwnTileWithTheirOwnPictures) {
    res::set_root(GameHarness::default_resource_root());
    Sprite::tile_size = 40;
    Stone stone(2, 3);
    BreakableStone breakable(3, 3);
    MovableStone movable(4, 3);
    for (const Sprite* sprite : std::initializer_list<const Sprite*>{&stone, &breakable, &movable}) {
        EXPECT_EQ(sprite->sprite_type(), SpriteType::STATIC);
        EXPECT_EQ(sprite->z_index, 0);
        EXPECT_EQ(sprite->width, 1);
        EXPECT_EQ(sprite->height, 1);
    }
    EXPECT_EQ(stone.position, Position(2, 3));
    // Columns run from 0 to 12, so 13 is the first one the constructor refuses.
    EXPECT_THROW(Stone(13, 0), GameError);
}
