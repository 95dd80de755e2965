/*
 * Feeds small one-room floors, written as level text, through level::softlock and checks how many
 * errors the report counts and which text its lines carry. Each case pairs a room with its
 * expected outcome, and one loop runs them all, so a new layout needs only a new entry.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/softlock.hpp"
#include "level_floors.hpp"

TEST(LevelSoftlock, NamesTheShortestPushesThatLockARoom) {
    const struct {
        const char* what;
        std::string room;
        std::string says;
        // The open room expects a note and 0 errors, so a note must leave the count alone, while
        // both rooms that lock expect 1.
        int errors;
    } cases[] = {
        {"a stone pushed into the doorway", "BACKGROUND default\nDOOR TOP room01\nPLAYER 3 5\nENTITY MOVEABLE 6 2\n",
         "ERROR: floor 00: room room00 locks: in at (6, 0), push (6, 2) up, push (6, 1) up, after which the TOP door's "
         "centre (6, 0) can never be reached again",
         1},
        {"a stone in the open", "BACKGROUND default\nPLAYER 3 5\nSTAIR 9 6 01\nENTITY MOVEABLE 4 4\n",
         "note: floor 00: room room00: ", 0},
        // The archer stands in a niche plugged by the stone: its drop where it
        // dies would stop the stone that has to be pushed in there.
        {"a drop in a niche",
         "BACKGROUND default\nPLAYER 2 4\nENTITY STONE 7 3\nENTITY STONE 7 5\nENTITY STONE 8 4\n"
         "ENTITY MOVEABLE 6 4\nENEMY ARCHER 7 4\n",
         "the ARCHER at (7, 4) stands where no player walks in without pushing, and what it drops when it dies on "
         "(7, 4) stops the stone that may be pushed there",
         1},
    };
    for (const auto& c : cases) {
        const level::Report report = level::softlock(floors_of({{"00/room00.lvl", c.room}}));
        EXPECT_EQ(report.errors, c.errors) << c.what;
        EXPECT_TRUE(says(report.lines, c.says)) << c.what;
    }
}
