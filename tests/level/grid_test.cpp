#include <gtest/gtest.h>

#include <string>

#include "level/grid.hpp"

using level::Tile;

namespace {

level::Grid grid_of(const std::string& text) { return level::Grid::of_room(level::read_room("00", "r.lvl", text)); }

}  // namespace

// A stone slides only onto a tile that holds nothing at all and is no wall;
// into the wall ring it goes only onto a door's centre.
TEST(LevelGrid, AStoneSlidesOnlyOntoEmptyFloor) {
    const level::Grid g = grid_of(
        "DOOR TOP room01\nENTITY MOVEABLE 6 1\nENTITY MOVEABLE 3 3\nENTITY STONE 3 2\nITEM KEY 4 4\n"
        "STAIR 2 4 01\nENTITY BREAKABLE 1 3\nENTITY MOVEABLE 2 5\n");
    const struct {
        Tile stone, dir;
        bool slides;
    } cases[] = {
        {{6, 1}, {0, -1}, true},                                                     // onto the door's centre
        {{3, 3}, {0, -1}, false},                                                    // a fixed stone
        {{3, 3}, {-1, 0}, true},  {{3, 3}, {0, 1}, true}, {{2, 5}, {0, -1}, false},  // a stair
        {{2, 5}, {-1, 0}, true},  {{2, 5}, {0, 1}, true}, {{2, 5}, {1, 0}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.push(c.stone, c.dir, g.stones, g.breakables, g.items).has_value(), c.slides)
            << level::show(c.stone) << " " << level::dir_name(c.dir);
    // a pickup, a cracked stone and the ring stop it
    const level::Grid h = grid_of("ENTITY MOVEABLE 4 3\nITEM KEY 4 4\nENTITY BREAKABLE 5 3\nENTITY MOVEABLE 1 2\n");
    EXPECT_FALSE(h.push({4, 3}, {0, 1}, h.stones, h.breakables, h.items));
    EXPECT_FALSE(h.push({4, 3}, {1, 0}, h.stones, h.breakables, h.items));
    EXPECT_FALSE(h.push({1, 2}, {-1, 0}, h.stones, h.breakables, h.items));
    EXPECT_TRUE(h.push({4, 3}, {1, 0}, h.stones, {}, h.items));
}

TEST(LevelGrid, AStairEndsTheWalkUnlessAskedToWalkOn) {
    const level::Grid g = grid_of(
        "ENTITY STONE 2 1\nENTITY STONE 2 2\nENTITY STONE 2 3\nENTITY STONE 2 5\nENTITY STONE 2 6\n"
        "ENTITY STONE 2 7\nSTAIR 2 4 01\n");
    const level::TileSet walk = g.region({1, 1}, g.stones, g.breakables);
    EXPECT_FALSE(level::has(walk, {2, 4}));
    EXPECT_FALSE(level::has(walk, {3, 4}));
    EXPECT_TRUE(level::has(g.ports(walk, g.items), {2, 4}));
    EXPECT_TRUE(level::has(g.region({1, 1}, g.stones, g.breakables, true), {3, 4}));
}

// Walking up against the stone twice pushes it onto the top door's centre: the
// search finds the lock, the first situation after which the door is lost.
TEST(LevelGrid, TheSearchFindsAStoneThatSealsADoor) {
    const level::Grid g = grid_of("DOOR TOP room01\nPLAYER 3 5\nSTAIR 9 6 01\nENTITY MOVEABLE 6 2\n");
    const level::Explored ex = level::explore(g, {{6, 0}, {3, 5}}, g.breakables, {true, true, 1000});
    const auto locks = level::locks(ex, g);
    ASSERT_FALSE(locks.empty());
    EXPECT_EQ(locks[0].second, (Tile{6, 0}));
    const auto actions = level::actions_to(ex, locks[0].first);
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0].kind, level::Action::ENTER);
    EXPECT_EQ(actions[2].at, (Tile{6, 1}));
    EXPECT_STREQ(level::dir_name(actions[2].dir), "up");
}

// One stone can close one side of a stair, never all four.
TEST(LevelGrid, AStoneWithRoomToSpareLocksNothing) {
    const level::Grid g = grid_of("PLAYER 3 5\nSTAIR 9 6 01\nENTITY MOVEABLE 4 4\n");
    const level::Explored ex = level::explore(g, {{3, 5}}, g.breakables, {true, true, 1000});
    EXPECT_TRUE(level::locks(ex, g).empty());
}

TEST(LevelGrid, TheSearchStopsPastItsLimit) {
    const level::Grid g = grid_of("PLAYER 1 1\nENTITY MOVEABLE 4 4\nENTITY MOVEABLE 6 4\nENTITY MOVEABLE 8 4\n");
    EXPECT_THROW(level::explore(g, {{1, 1}}, g.breakables, {false, true, 50}), level::TooManyStates);
}

TEST(LevelGrid, DoorsOpenForTheirKeys) {
    EXPECT_TRUE(level::door_opens("DOOR", 2, 3, 0));
    EXPECT_FALSE(level::door_opens("DOOR", 2, 1, 0));
    // a boss door wants exactly its count
    EXPECT_TRUE(level::door_opens("BOSSDOOR", 1, 0, 1));
    EXPECT_FALSE(level::door_opens("BOSSDOOR", 1, 0, 2));
}
