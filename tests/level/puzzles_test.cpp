/*
 * Asks find_puzzles for two puzzles, rebuilds each from its printed lines as a room, and checks
 * with Grid that the goal is out of walking reach while the stones stay where they are. The
 * printed text is the only source, so the test depends on its exact layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/grid.hpp"
#include "level/puzzles.hpp"

// Each puzzle found is one: its goal cannot be walked to from its entrance
// without pushing a stone.
TEST(LevelPuzzles, AGoalFoundNeedsPushes) {
    // Each puzzle takes 7 lines: a heading, 5 rows of the zone and one more line, so two puzzles
    // give 14.
    const std::vector<std::string> lines = level::find_puzzles(1, 2);
    ASSERT_EQ(lines.size(), 2u * (1 + 5 + 1));
    for (std::size_t at = 0; at < lines.size(); at += 7) {
        const std::string& head = lines[at];
        ASSERT_EQ(head.rfind("# seed 1 try ", 0), 0u) << head;
        const std::size_t open = head.find("entrance (");
        ASSERT_NE(open, std::string::npos);
        // "entrance (" is 10 characters long, so the first number starts at open + 10; stoi stops
        // by itself at the comma.
        const level::Tile entrance{std::stoi(head.substr(open + 10)),
                                   std::stoi(head.substr(head.find(", ", open) + 2))};
        std::string room;
        level::Tile goal{-1, -1};
        for (int y = 1; y <= 5; ++y) {
            // The first 8 characters of a row are not tiles. After them, character 0 is the tile
            // at x = 1.
            const std::string row = lines[at + static_cast<std::size_t>(y)].substr(8);
            for (int x = 1; x <= static_cast<int>(row.size()); ++x) {
                const char c = row[static_cast<std::size_t>(x - 1)];
                const std::string tile = " " + std::to_string(x) + " " + std::to_string(y) + "\n";
                if (c == 'S') room += "ENTITY STONE" + tile;
                if (c == 'M') room += "ENTITY MOVEABLE" + tile;
                if (c == 'G') goal = {x, y};
            }
        }
        // Below the zone the room is walled off, as the search builds it.
        for (int x = 1; x < level::W - 1; ++x)
            for (int y = 1; y < level::H - 1; ++y)
                if (x > 7 || y > 5) room += "ENTITY STONE " + std::to_string(x) + " " + std::to_string(y) + "\n";
        const level::Grid g = level::Grid::of_room(level::read_room("00", "p.lvl", room));
        // A goal still at -1 means that no G was read, and the walk below would then prove
        // nothing.
        ASSERT_NE(goal.x, -1) << head;
        EXPECT_FALSE(level::has(g.region(entrance, g.stones, g.breakables), goal)) << head;
        EXPECT_GE(g.stones.count(), 2u) << head;
    }
}
