#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "level/fairness.hpp"
#include "level_floors.hpp"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// room00 (the start) leads right to room01, which holds the stair.
Files two_rooms(const std::string& first, const std::string& second) {
    return {{"00/room00.lvl", "BACKGROUND default\nPLAYER 2 4\nDOOR RIGHT room01\n" + first},
            {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 10 4 exit\n" + second}};
}

// The same two rooms without the stair, so their layouts can match.
Files without_stair(const std::string& first, const std::string& second) {
    return {{"00/room00.lvl", "BACKGROUND default\nPLAYER 2 4\nDOOR RIGHT room01\n" + first},
            {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\n" + second}};
}

std::string enemies(const char* kind, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += std::string("ENEMY ") + kind + " " + std::to_string(3 + i) + " 7\n";
    return out;
}

}  // namespace

TEST(LevelFairness, EachRuleNamesWhatBreaksIt) {
    const struct {
        const char* rule;
        Files files;
        std::string says;  // empty: the rule holds
    } cases[] = {
        {"arrival-distance", two_rooms("", "ENEMY SABER 2 4\n"),
         "room room01: the SABER at (2, 4) stands 2 tile(s) from the arrival tile (0, 4) of the LEFT door"},
        {"arrival-distance", two_rooms("", "ENEMY SABER 3 4\n"), ""},
        {"first-fight", two_rooms("ENEMY SABER 8 2\nENEMY SABER 8 6\n", ""),
         "room room00, the first fight on the critical path, holds 2 enemies (2 saber(s))"},
        {"first-fight", two_rooms("ENEMY SABER 8 2\nENEMY ARCHER 8 6\n", ""), ""},
        // eight enemies between two hearts are allowed, nine are not
        {"heart-spacing", two_rooms(enemies("ARCHER", 4), enemies("ARCHER", 4)), ""},
        {"heart-spacing", two_rooms(enemies("ARCHER", 4), enemies("ARCHER", 5)),
         "9 enemies without a heart along the critical path (rooms room00, room01)"},
        {"heart-spacing", two_rooms(enemies("ARCHER", 4) + "ITEM HPUP 5 2\n", enemies("ARCHER", 5)), ""},
        {"late-heart", two_rooms("ENEMY ARCHER 8 2\n", "ITEM HPUP 5 2\n"),
         "room room01 holds 1 heart(s) after the floor's last fight"},
        {"unique-layout",
         without_stair("ENTITY STONE 3 2\nENTITY BREAKABLE 4 6\n", "ENTITY STONE 9 2\nENTITY BREAKABLE 8 6\n"),
         "rooms room00 and room01 have the same stones and furniture (room01 is room00 mirrored left to right)"},
        // the same tiles, but a cracked stone for a fixed one
        {"unique-layout",
         without_stair("ENTITY STONE 3 2\nENTITY BREAKABLE 4 6\n", "ENTITY STONE 9 2\nENTITY STONE 8 6\n"), ""},
        {"drops-in-reach",
         two_rooms("ENTITY STONE 7 3\nENTITY STONE 7 5\nENTITY STONE 8 4\nENTITY STONE 6 4\nENEMY ARCHER 7 4\n", ""),
         "room room00: the ARCHER at (7, 4) can die on 1 tile(s) no player reaches ((7, 4))"},
        // a movable stone as the plug: the player pushes it aside, the archer cannot
        {"drops-in-reach",
         two_rooms("ENTITY STONE 7 3\nENTITY STONE 7 5\nENTITY STONE 8 4\nENTITY MOVEABLE 6 4\nENEMY ARCHER 7 4\n"
                   "ENTITY STONE 5 4\n",
                   ""),
         ""},
        {"archer-in-line", two_rooms("", "ENEMY ARCHER 4 4\n"),
         "room room01: the ARCHER at (4, 4) stands in line with (0, 4), where the critical path enters, 4 tile(s) "
         "away"},
        {"archer-in-line", two_rooms("", "ENEMY ARCHER 6 4\n"), ""},
        {"archer-in-line", two_rooms("", "ENEMY ARCHER 5 4\n"),
         "the ARCHER at (5, 4) is one step from standing in line with (0, 4), where the critical path enters, 4 "
         "tile(s)"},
        {"archer-in-line", two_rooms("", "ENEMY ARCHER 3 3\n"),
         "room room01: the ARCHER at (3, 3) is one step from standing in line with (0, 4)"},
        // the floor's own start counts as a way in
        {"archer-in-line", two_rooms("ENEMY ARCHER 6 3\n", ""),
         "room room00: the ARCHER at (6, 3) is one step from standing in line with (2, 4)"},
        // a stone on its one step keeps it out of the row, a movable one it pushes
        // does not; stones between are no cover
        {"archer-in-line", two_rooms("", "ENTITY STONE 3 4\nENEMY ARCHER 3 3\n"), ""},
        {"archer-in-line", two_rooms("", "ENTITY MOVEABLE 3 4\nENEMY ARCHER 3 3\n"),
         "the ARCHER at (3, 3) is one step from standing in line with (0, 4)"},
        {"archer-in-line", two_rooms("", "ENTITY STONE 2 4\nENEMY ARCHER 4 4\n"),
         "the ARCHER at (4, 4) stands in line with (0, 4)"},
        // after the lesson room the player knows to look for them
        {"archer-in-line",
         {{"00/room00.lvl", "BACKGROUND lesson_archers\nPLAYER 2 4\nDOOR RIGHT room01\n"},
          {"00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 10 4 exit\nENEMY ARCHER 4 4\n"}},
         ""},
    };
    for (const auto& c : cases) {
        level::Enforced enforced;
        level::enforce(enforced, c.rule);
        const level::Report report = level::fairness(floors_of(c.files), enforced);
        std::vector<std::string> of_rule;
        for (const std::string& line : report.lines)
            if (line.find(std::string("ERROR: [") + c.rule + "]") == 0) of_rule.push_back(line);
        if (c.says.empty()) {
            EXPECT_TRUE(of_rule.empty()) << c.rule << ": " << (of_rule.empty() ? "" : of_rule[0]);
        } else {
            EXPECT_TRUE(says(of_rule, c.says)) << c.rule << ": no error says " << c.says;
        }
    }
}

TEST(LevelFairness, ARuleNotEnforcedOnAFloorOnlyWarns) {
    level::Enforced enforced;
    level::enforce(enforced, "first-fight=01");
    const level::Report report =
        level::fairness(floors_of(two_rooms("ENEMY SABER 8 2\nENEMY SABER 8 6\n", "")), enforced);
    EXPECT_EQ(report.errors, 0);
    EXPECT_TRUE(says(report.lines, "warning: [first-fight] floor 00: room room00"));
    EXPECT_TRUE(says(report.lines, "rules enforced: first-fight=01: OK"));
    EXPECT_THROW(level::enforce(enforced, "no-such-rule"), std::invalid_argument);
}

// The design scripts check a floor along the critical path they name; a path
// that steps between rooms without a door is refused.
TEST(LevelFairness, ADeclaredPathTakesThePlaceOfTheSolversRoute) {
    Files files = two_rooms("", "ENEMY SABER 8 2\nENEMY SABER 8 6\nENEMY SABER 4 6\n");
    files.emplace_back("00/room02.lvl", "BACKGROUND default\n");
    level::Enforced enforced;
    level::enforce(enforced, "all");
    const level::Report along = level::fairness(floors_of(files), enforced, {{"00", {"room00", "room01"}}});
    EXPECT_TRUE(says(along.lines, "ERROR: [first-fight] floor 00: room room01, the first fight"));
    const level::Report skipping = level::fairness(floors_of(files), enforced, {{"00", {"room00", "room02"}}});
    EXPECT_TRUE(says(skipping.lines, "ERROR: floor 00: the critical path passes between rooms without a door"));
    EXPECT_FALSE(says(skipping.lines, "[first-fight]"));
}
