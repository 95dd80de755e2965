/*
 * Checks stairs first through direct calls of update() and then inside a stepped game. A stair
 * counts the players on its own tile and, when there is exactly one, writes its target into
 * context.change_level. The game acts on that request in a later step, and the target "exit" ends
 * the run.
 */
#include "sprites/stair.hpp"

#include <gtest/gtest.h>

#include "base/context.hpp"
#include "base/stand_in.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"

TEST(Stair, AsksForItsFloorWhenExactlyOnePlayerStandsOnIt) {
    res::set_root(GameHarness::default_resource_root());
    Context context;
    auto stair = std::make_shared<Stair>(6, 4, "01");
    EXPECT_EQ(stair->sprite_type(), SpriteType::GHOST);
    EXPECT_EQ(stair->z_index, ZIndex::GROUND);
    context.sprites->append(stair);
    context.sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(6, 5)));
    stair->update(context);
    // The player at (6, 5) is one tile below the stair, so it does not count now or in the later
    // updates.
    EXPECT_FALSE(context.change_level.has_value());

    auto on_stair = std::make_shared<StandIn>(SpriteType::PLAYER, Position(6, 4));
    context.sprites->append(on_stair);
    stair->update(context);
    EXPECT_EQ(context.change_level, "01");

    // Two players on one stair (a broken room file) ask for nothing.
    context.change_level.reset();
    context.sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(6, 4)));
    stair->update(context);
    EXPECT_FALSE(context.change_level.has_value());
}

TEST(Stair, ExitEndsTheGame) {
    GameHarness harness;
    auto room = std::make_unique<Room>(std::nullopt, "hall");
    room->sprites->append(std::make_shared<Stair>(3, 3, "exit"));
    room->sprites->append(std::make_shared<StandIn>(SpriteType::PLAYER, Position(3, 3)));
    Floor* floor = harness.game().floors.emplace_back(std::make_unique<Floor>("00", std::move(room))).get();
    harness.game().current_floor = floor;
    harness.game().current_room = floor->initial_room();
    harness.step();
    // The first step only records the request; the second carries it out, so the game is still
    // running in between.
    EXPECT_TRUE(harness.game().running);
    EXPECT_EQ(harness.context().change_level, "exit");
    harness.step();
    EXPECT_FALSE(harness.game().running);
}
