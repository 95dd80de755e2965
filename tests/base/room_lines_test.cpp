/*
 * Holds the game's room reader to a shared table. Each row's bytes are written out as a room file
 * and read into a Room, and what comes out is put into the table's words and compared with the
 * row. Whatever the reader prints is captured while the room is built, because a printed message
 * decides the outcome before sprites or music are looked at.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "base/res.hpp"
#include "base/room.hpp"
#include "base/room_lines_table.hpp"
#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "sprites/background.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy_archer.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/enemy_shielder.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/key.hpp"
#include "sprites/player.hpp"
#include "sprites/spdup.hpp"
#include "sprites/stair.hpp"
#include "sprites/stone.hpp"

// The table of room lines is shared with the level tools, whose reader is
// checked against the same rows: the game and its tools read rooms alike.

namespace {

// Keyed by a sprite's exact class, so an object is never found under the name of a base class. A
// class the table names needs an entry here, or its rows fail.
const std::map<std::type_index, std::string>& class_names() {
    static const std::map<std::type_index, std::string> names = {
        {typeid(Background), "Background"},
        {typeid(Door), "Door"},
        {typeid(Bossdoor), "Bossdoor"},
        {typeid(Stair), "Stair"},
        {typeid(Player), "Player"},
        {typeid(EnemySaber), "EnemySaber"},
        {typeid(EnemyArcher), "EnemyArcher"},
        {typeid(EnemyShielder), "EnemyShielder"},
        {typeid(Key), "Key"},
        {typeid(BossKey), "BossKey"},
        {typeid(Hpup), "Hpup"},
        {typeid(Dmgup), "Dmgup"},
        {typeid(Spdup), "Spdup"},
        {typeid(Bomb), "Bomb"},
        {typeid(Stone), "Stone"},
        {typeid(BreakableStone), "BreakableStone"},
        {typeid(MovableStone), "MovableStone"},
    };
    return names;
}

// What a room read from one file gives, in the table's words.
std::string what_it_gives(const Room& room, const std::string& printed) {
    // Comes first, so a line that prints anything counts as a report even if it also left a sprite
    // behind.
    if (!printed.empty()) return "report";
    // The table has no such wording, so a line that yields two sprites fails its row with "2
    // sprites" as the visible reason.
    if (room.sprites->size() > 1) return std::to_string(room.sprites->size()) + " sprites";
    if (room.sprites->size() == 1) {
        // A reference to the object keeps its real class visible to typeid, which looks at the
        // dynamic type of a polymorphic object.
        const Sprite& sprite = *(*room.sprites)[0];
        const auto name = class_names().find(typeid(sprite));
        const std::string shown = name == class_names().end() ? typeid(sprite).name() : name->second;
        // A sprite without a position is shown at 0 0.
        const Position at = sprite.position.value_or(Position(0, 0));
        return "sprite " + shown + " " + std::to_string(at.x()) + " " + std::to_string(at.y());
    }
    // A row that names levelsoundtrack itself therefore reads as "nothing", the same as a line
    // without effect.
    if (room.music != "levelsoundtrack") return "music " + room.music;
    return "nothing";
}

}  // namespace

TEST(RoomLines, EveryLineOfTheSharedTableGivesWhatItSays) {
    // Other tests point the root at trees of their own, so it is set here before any room is
    // built.
    res::set_root(GameHarness::default_resource_root());
    const std::vector<RoomLineCase> cases = read_table(TELMARCH_ROOM_LINES);
    // read_table gives an empty list when the file cannot be opened; without this check the loop
    // would run no case and the test would pass.
    ASSERT_FALSE(cases.empty()) << "no cases in " << TELMARCH_ROOM_LINES;
    TempTree tree;
    for (const RoomLineCase& one : cases) {
        SCOPED_TRACE("row " + std::to_string(one.row) + " of " + TELMARCH_ROOM_LINES);
        // Each row overwrites the same file, so the file's name is the same for all rows.
        const std::string path = tree.write("room05.lvl", one.line);
        testing::internal::CaptureStdout();
        const Room room(path);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(what_it_gives(room, printed), one.gives);
        // Other rows need no look at the output: any print has already turned their result into
        // "report" and failed the comparison above.
        if (one.gives == "report") {
            EXPECT_EQ(printed, one.report + "\n");
        }
    }
}
