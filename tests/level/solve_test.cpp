/*
 * Checks the route solver on small floors written as level text: whether a floor can be finished,
 * at what cost in steps, pushes and bombs, and by which exact moves. Each case goes through
 * floors_of into level::solve_floor, and the route that comes back is compared field by field and
 * as a script. A second test runs level::solve over a floor without a way out and reads its
 * report.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/solve.hpp"
#include "level_floors.hpp"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

struct SolveCase {
    const char* what;
    Files files;
    bool finishes;
    // Costs of the whole route, summed over its legs: the key case takes 5 steps in room00 and 2
    // in room01, so 7. A push is counted apart from the steps, since the player stays put while
    // the stone moves.
    int steps, pushes, bombs;
    // One line for the floor, then one for each leg: room, start tile, moves, goal. An upper-case
    // direction is a step, a lower-case one a push and B a bomb, so RRrRrRURRD holds 8 steps and 2
    // pushes.
    std::vector<std::string> script;
};

}  // namespace

TEST(LevelSolve, FindsTheCheapestWayToAStairThatLeadsOn) {
    const std::vector<SolveCase> cases = {
        {"a walk",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nSTAIR 5 4 exit\n"}},
         true,
         3,
         0,
         0,
         {"floor 00", "leg room00 3 3 RRD stair:exit"}},
        {"through a door, for the key beside it",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 9 4\nDOOR RIGHT room01 1\nITEM KEY 9 3\n"},
          {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 2 4 01\n"},
          {"01/room00.lvl", "BACKGROUND default\n"}},
         true,
         7,
         0,
         0,
         {"floor 00", "leg room00 9 4 URRDR door:room01", "leg room01 0 4 RR stair:01"}},
        // a stone never slides onto a stair: the player pushes it twice and walks round it
        {"a stone in the way",
         {{"00/room00.lvl",
           "BACKGROUND default\nPLAYER 2 4\nSTAIR 8 4 exit\n"
           "ENTITY STONE 5 3\nENTITY STONE 5 5\nENTITY MOVEABLE 5 4\nENTITY STONE 5 2\n"
           "ENTITY STONE 5 6\nENTITY STONE 5 1\nENTITY STONE 5 7\n"}},
         true,
         8,
         2,
         0,
         {"floor 00", "leg room00 2 4 RRrRrRURRD stair:exit"}},
        {"a cracked wall and a bomb",
         {{"00/room00.lvl",
           "BACKGROUND default\nPLAYER 2 4\nSTAIR 8 4 exit\nITEM BOMB 3 4\n"
           "ENTITY BREAKABLE 5 1\nENTITY BREAKABLE 5 2\nENTITY BREAKABLE 5 3\nENTITY BREAKABLE 5 4\n"
           "ENTITY BREAKABLE 5 5\nENTITY BREAKABLE 5 6\nENTITY BREAKABLE 5 7\n"}},
         true,
         6,
         0,
         1,
         {"floor 00", "leg room00 2 4 RRBRRRR stair:exit"}},
        {"the key behind its door",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nDOOR RIGHT room01 1\n"},
          {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\nITEM KEY 6 2\n"}},
         false,
         0,
         0,
         0,
         {}},
        // a stair back up leads nowhere new
        {"only a stair back",
         {{"00/room00.lvl", "BACKGROUND default\n"},
          {"01/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nSTAIR 5 3 00\n"}},
         false,
         0,
         0,
         0,
         {}},
    };
    for (const SolveCase& c : cases) {
        const level::Floors floors = floors_of(c.files);
        const std::string floor = c.what == std::string("only a stair back") ? "01" : "00";
        const auto route = level::solve_floor(floor, floors.at(floor), {"00", "01"});
        // A floor that cannot be finished gives an empty optional, which must not be read below; a
        // mismatch here ends the whole test, later cases included.
        ASSERT_EQ(route.has_value(), c.finishes) << c.what;
        if (!route) continue;
        EXPECT_EQ(route->steps, c.steps) << c.what;
        EXPECT_EQ(route->pushes, c.pushes) << c.what;
        EXPECT_EQ(route->bombs, c.bombs) << c.what;
        EXPECT_EQ(route->bombs_needed, c.bombs > 0) << c.what;
        EXPECT_EQ(route->script(), c.script) << c.what;
    }
}

TEST(LevelSolve, SaysWhichFloorCannotBeFinished) {
    const level::SolveReport report =
        level::solve(floors_of({{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\n"}}), true);
    EXPECT_EQ(report.errors, 1);
    EXPECT_TRUE(says(report.lines, "ERROR: floor 00 cannot be finished"));
}
