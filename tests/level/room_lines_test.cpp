#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "base/room_lines_table.hpp"
#include "level/room_model.hpp"

// The level rules read room files with the game's own reader: every row of
// the shared table of room lines gives the same thing to both.

namespace {

// The game's sprite class for each keyword and kind of the level model.
const std::map<std::pair<std::string, std::string>, std::string>& class_names() {
    static const std::map<std::pair<std::string, std::string>, std::string> names = {
        {{"BACKGROUND", ""}, "Background"},
        {{"DOOR", ""}, "Door"},
        {{"BOSSDOOR", ""}, "Bossdoor"},
        {{"STAIR", ""}, "Stair"},
        {{"PLAYER", ""}, "Player"},
        {{"ENEMY", "SABER"}, "EnemySaber"},
        {{"ENEMY", "ARCHER"}, "EnemyArcher"},
        {{"ENEMY", "SHIELDER"}, "EnemyShielder"},
        {{"ITEM", "KEY"}, "Key"},
        {{"ITEM", "BOSSKEY"}, "BossKey"},
        {{"ITEM", "HPUP"}, "Hpup"},
        {{"ITEM", "DMGUP"}, "Dmgup"},
        {{"ITEM", "SPDUP"}, "Spdup"},
        {{"ITEM", "BOMB"}, "Bomb"},
        {{"ENTITY", "STONE"}, "Stone"},
        {{"ENTITY", "BREAKABLE"}, "BreakableStone"},
        {{"ENTITY", "MOVEABLE"}, "MovableStone"},
    };
    return names;
}

std::string what_it_gives(const level::Room& room) {
    for (const std::string& e : room.errors)
        if (e.find("Cannot parse line") != std::string::npos) return "report";
    // A door of a side the game does not know is one of no size at (0, 0)
    // for the game; the level rules refuse it by name.
    for (const std::string& e : room.errors)
        if (e.find("is none of TOP BOTTOM LEFT RIGHT") != std::string::npos) return "sprite Door 0 0";
    if (room.things.size() > 1) return std::to_string(room.things.size()) + " sprites";
    if (room.things.size() == 1) {
        const level::Thing& t = room.things[0];
        const bool by_kind = t.kind == "ENEMY" || t.kind == "ITEM" || t.kind == "ENTITY";
        const auto name = class_names().find({t.kind, by_kind ? t.sub : ""});
        return "sprite " + (name == class_names().end() ? t.kind : name->second) + " " + std::to_string(t.at.x) + " " +
               std::to_string(t.at.y);
    }
    if (room.music != "levelsoundtrack") return "music " + room.music;
    return "nothing";
}

}  // namespace

TEST(LevelRoomLines, EveryLineOfTheSharedTableReadsAsTheGameReadsIt) {
    const std::vector<RoomLineCase> cases = read_table(TELMARCH_ROOM_LINES);
    ASSERT_FALSE(cases.empty()) << "no cases in " << TELMARCH_ROOM_LINES;
    for (const RoomLineCase& one : cases) {
        SCOPED_TRACE("row " + std::to_string(one.row) + " of " + TELMARCH_ROOM_LINES);
        const level::Room room = level::read_room("00", "room05.lvl", one.line);
        EXPECT_EQ(what_it_gives(room), one.gives);
        if (one.gives == "report") {
            ASSERT_FALSE(room.errors.empty());
            EXPECT_NE(room.errors[0].find(one.report + " ("), std::string::npos) << room.errors[0];
        }
    }
}
