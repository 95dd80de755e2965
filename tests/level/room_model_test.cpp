/*
 * Feeds short room texts to read_room and checks the things, doors, errors and warnings it
 * collects, then checks the canonical layout and the drawing of rooms as characters. read_room
 * reports problems inside the Room it returns, so the tests look at its lists rather than catch
 * exceptions. canonical works on plain text alone, and room_grids draws whole Floors built from
 * rooms that were read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level/room_model.hpp"

namespace {

struct ReadCase {
    std::string text;
    std::string error;    // part of the one error line, or empty for none
    std::string warning;  // part of the one warning line, or empty for none
};

}  // namespace

// What the level tool tells a designer about single lines, beyond what the
// game itself reports.
TEST(LevelRoomModel, ReadsLinesAsTheGameDoesAndSaysWhatItSkips) {
    // Similar mistakes are told apart: an unknown ITEM kind is reported as skipped silently, while
    // an unknown ENEMY kind is a line that cannot be parsed. A BOSSDOOR with no count is taken as
    // having count 0 and gives an error. The last case expects neither message for a comment, a
    // blank line and a GHOST line.
    const ReadCase cases[] = {
        {"BACKGROUND default\n", "", ""},
        {"PLAYER 13 4\n", "r.lvl:1: Cannot parse line: '['PLAYER', '13', '4']' (Position out of bounds)", ""},
        {"DOOR TOP\n", "Cannot parse line: '['DOOR', 'TOP']' (DOOR needs a side and a room name)", ""},
        {"door TOP room01\n", "unknown keyword 'door': the game skips this line silently", ""},
        {"ITEM SWORD 3 3\n", "unknown ITEM kind 'SWORD': the game skips this line silently", ""},
        {"ENEMY BOW 3 3\n", "Cannot parse line", ""},
        {"DOOR NORTH room01\n", "door side 'NORTH' is none of TOP BOTTOM LEFT RIGHT", ""},
        {"BOSSDOOR TOP room01\n", "a boss door with key count 0 shuts", ""},
        {"DOOR TOP room01 -1\n", "negative key count", ""},
        {"PLAYER 3 3 extra\n", "", "r.lvl:1: tokens after 'PLAYER 3 3' are ignored by the game"},
        {"# comment\n\r\nGHOST X 40 40\n", "", ""},
    };
    for (const ReadCase& c : cases) {
        const level::Room room = level::read_room("00", "r.lvl", c.text);
        // The exact count catches unexpected extra messages, and as an ASSERT it stops the test
        // before index 0 of an empty list is read.
        ASSERT_EQ(room.errors.size(), c.error.empty() ? 0u : 1u) << c.text;
        if (!c.error.empty()) {
            EXPECT_NE(room.errors[0].find(c.error), std::string::npos) << room.errors[0];
        }
        ASSERT_EQ(room.warnings.size(), c.warning.empty() ? 0u : 1u) << c.text;
        if (!c.warning.empty()) {
            EXPECT_NE(room.warnings[0].find(c.warning), std::string::npos) << room.warnings[0];
        }
    }
}

TEST(LevelRoomModel, LineNumbersCountEveryLineEnd) {
    const level::Room room = level::read_room("00", "r.lvl", "\xEF\xBB\xBF# a\r\n\rPLAYER 3 3\nPLAYER 4 4\n");
    const auto players = room.of("PLAYER");
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[0]->line, 3);
    EXPECT_EQ(players[1]->line, 4);
    EXPECT_EQ(room.name, "r");
}

TEST(LevelRoomModel, ASecondDoorInAWallTakesTheFirstOnesPlace) {
    const level::Room room = level::read_room("00", "r.lvl", "DOOR TOP a\nDOOR LEFT b\nDOOR TOP c 2\n");
    // The later TOP door overwrites the entry of the first and keeps its position ahead of LEFT,
    // so doors[0] is now c with count 2. The clash is still reported as one error.
    ASSERT_EQ(room.doors.size(), 2u);
    EXPECT_EQ(room.doors[0].target, "c");
    EXPECT_EQ(room.doors[0].count, 2);
    EXPECT_EQ(room.errors.size(), 1u);
}

TEST(LevelRoomModel, CanonicalFormIsOneStableLayout) {
    // Blank lines at both ends go and a run of them shrinks to one; every kind of line end becomes
    // "\n", and a missing last one is added. Blanks between tokens shrink to one, but a comment
    // keeps its inner spacing and loses only what trails.
    const struct {
        std::string text, canonical;
    } cases[] = {
        {"", ""},
        {"BACKGROUND default", "BACKGROUND default\n"},
        {"\xEF\xBB\xBF  DOOR\tTOP   room01 \r\n", "DOOR TOP room01\n"},
        {"#  drawn   room  \n", "#  drawn   room\n"},
        {"\n\nA\n\n\n\nB\n\n", "A\n\nB\n"},
        {"A\rB\r\nC", "A\nB\nC\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(level::canonical(c.text), c.canonical) << c.text;
        // Formatting a text that is already canonical must change nothing, or repeated runs would
        // keep rewriting files.
        EXPECT_EQ(level::canonical(c.canonical), c.canonical) << c.canonical;
    }
}

// The shipped rooms are written in that form, so `format` leaves them as they are.
TEST(LevelRoomModel, ShippedRoomsAreCanonical) {
    int rooms = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TELMARCH_SOURCE_DIR "/res/lvl")) {
        if (!entry.is_regular_file()) continue;
        // Binary mode lets a stray "\r" reach the comparison instead of being translated away on
        // some platforms.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(level::canonical(text.str()), text.str()) << entry.path();
        ++rooms;
    }
    // Fails if the folder held no files, when the loop would have checked nothing.
    EXPECT_GT(rooms, 0);
}

TEST(LevelRoomModel, RoomsAreDrawnAsGridsOfCharacters) {
    level::Floors floors;
    floors["00"].push_back(
        level::read_room("00", "room01.lvl",
                         "BACKGROUND default\nMUSIC boss\nDOOR TOP room00 2\nBOSSDOOR LEFT room02 1\nPLAYER 1 1\n"
                         "STAIR 11 7 exit\nENTITY MOVEABLE 2 1\nITEM KEY 3 1\nENEMY SHIELDER 4 1\n"));
    // The 9 rows of 13 characters start at y = 0, with x as the index into the row: the stair at
    // 11 7 is the X at index 11 of the row for y = 7. The top door is drawn as its key count, 2,
    // and the boss door as B; its own count appears only in the door list below the grid. An empty
    // line closes the room.
    const std::vector<std::string> expected = {"00/room01 boss",
                                               "######2######",
                                               "#PMkz.......#",
                                               "#...........#",
                                               "#...........#",
                                               "B...........#",
                                               "#...........#",
                                               "#...........#",
                                               "#..........X#",
                                               "#############",
                                               "door TOP DOOR room00 2",
                                               "door LEFT BOSSDOOR room02 1",
                                               ""};
    EXPECT_EQ(level::room_grids(floors), expected);
}
