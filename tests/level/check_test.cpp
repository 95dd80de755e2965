#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "level/check.hpp"
#include "level_floors.hpp"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const std::string STAIR_ROOM = "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\n";

struct CheckCase {
    const char* what;
    Files files;
    std::string says;  // part of a line the checker prints
    int errors;        // 0: the floor is sound
};

}  // namespace

TEST(LevelCheck, NamesTheFloorTheRoomAndTheTileOfEachProblem) {
    const std::vector<CheckCase> cases = {
        {"sound",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n"},
          {"00/room01.lvl", STAIR_ROOM}},
         "1 floor(s), 2 room(s): OK",
         0},
        {"the only key lies behind the door it opens",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nDOOR RIGHT room01 1\n"},
          {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\nITEM KEY 6 2\n"}},
         "ERROR: floor 00: KEY at (6, 2) in room01 cannot be reached",
         7},
        {"no door back",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nDOOR RIGHT room01\nSTAIR 6 6 exit\n"},
          {"00/room01.lvl", "BACKGROUND default\n"}},
         "ERROR: 00/room00.lvl:3: door RIGHT leads to room01, but room01 has no LEFT door back to room00",
         1},
        {"two players",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nPLAYER 4 4\nSTAIR 6 6 exit\n"}},
         "ERROR: floor 00: needs exactly one PLAYER line, has 2",
         1},
        {"something in front of a door",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 11 4\n"},
          {"00/room01.lvl", STAIR_ROOM}},
         "ERROR: 00/room00.lvl:4: ITEM BOSSKEY in front of the RIGHT door at (11, 4)",
         1},
        {"the exit without a boss door",
         {{"00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nSTAIR 6 6 exit\n"}},
         "ERROR: floor 00: the exit stair is not behind a boss door",
         1},
        {"the background not first",
         {{"00/room00.lvl", "PLAYER 3 3\nBACKGROUND default\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n"},
          {"00/room01.lvl", STAIR_ROOM}},
         "ERROR: 00/room00.lvl: the first sprite line must be a BACKGROUND line",
         1},
        {"a stone that can be pushed onto a door",
         {{"00/room00.lvl",
           "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n"
           "ENTITY MOVEABLE 10 4\n"},
          {"00/room01.lvl", STAIR_ROOM}},
         "ERROR: 00/room00.lvl: a movable stone can be pushed onto the door centre (12, 4)",
         2},
        {"no floor 00", {{"01/room00.lvl", "BACKGROUND default\nPLAYER 3 3\n"}}, "there is no floor 00 to start on", 3},
    };
    for (const CheckCase& c : cases) {
        const level::Report report = level::check(floors_of(c.files));
        EXPECT_EQ(report.errors, c.errors) << c.what;
        EXPECT_TRUE(says(report.lines, c.says)) << c.what << ": no line says " << c.says;
    }
}

// Cracked stones may hide things, but only behind bombs a player can pick up.
TEST(LevelCheck, HiddenPlacesWantABombToPickUp) {
    const Files files = {{"00/room00.lvl",
                          "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n"
                          "ENTITY BREAKABLE 2 1\nENTITY BREAKABLE 1 2\nENTITY BREAKABLE 2 2\nITEM HPUP 1 1\n"},
                         {"00/room01.lvl", STAIR_ROOM}};
    const level::Report report = level::check(floors_of(files));
    EXPECT_TRUE(says(report.lines, "note: floor 00: only with bombs: rooms -; pickups HPUP in room00"));
    EXPECT_TRUE(says(report.lines, "ERROR: floor 00: breakable stones hide things but no bomb can be picked up"));
}
