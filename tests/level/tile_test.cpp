#include <gtest/gtest.h>

#include "level/tile.hpp"

using level::Tile;

// A player leaving through a door arrives on the centre of the door back: the
// same row or column at the opposite wall.
TEST(LevelTile, ArrivalIsTheOppositeWall) {
    const struct {
        Tile centre, arrives;
    } cases[] = {
        {{6, 0}, {6, 8}},
        {{6, 8}, {6, 0}},
        {{0, 4}, {12, 4}},
        {{12, 4}, {0, 4}},
        // x before y: a corner leaves sideways
        {{0, 0}, {12, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(level::arrival(c.centre), c.arrives) << level::show(c.centre);
}

// Tiles are ordered by column, then row, so every list the tools print comes
// out in the same order as the Python tools printed it.
TEST(LevelTile, SetsWalkTheirTilesInOrder) {
    level::TileSet set;
    for (Tile t : {Tile{3, 1}, Tile{1, 7}, Tile{3, 0}}) level::put(set, t);
    EXPECT_EQ(level::show(set), "[(1, 7), (3, 0), (3, 1)]");
    EXPECT_EQ(level::least(set), (Tile{1, 7}));
    EXPECT_FALSE(level::has(set, {-1, 0}));
}

TEST(LevelTile, BlastStaysOnTheGrid) {
    EXPECT_EQ(level::blast_area({0, 0}).count(), 4u);
    EXPECT_EQ(level::blast_area({6, 4}).count(), 9u);
}
