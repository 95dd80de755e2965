/*
 * Drives Editor and Dungeon directly, with no window or key events, on dungeons written into a
 * temporary folder that each test makes for itself. An edit sets chosen and then calls place(), or
 * calls remove() or new_room(); the result is read from the rooms' lines in memory, from the files
 * after save(), or from problems after check(). Many expected strings rest on floor 00 of the
 * small dungeon, where room00 has a right door and PLAYER 3 4, and room01 has a left door and a
 * stair at 6 4. Undo, recovery and saving share the one Dungeon inside the editor, so the order of
 * the calls within a test matters.
 */
#include "editor/editor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "base/temp_tree.hpp"
#include "editor/small_dungeon.hpp"
#include "level/room_model.hpp"

namespace {

using editor::Dungeon;
using editor::Editor;

// Compares whole lines, not prefixes: "DOOR RIGHT room01" is not found in a room that holds "DOOR
// RIGHT room01 1". The tests that check a changed lock count depend on this.
bool has_line(const Editor& ed, const std::string& line) {
    const auto& lines = ed.current().lines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Looks the entry up by label, so the tests do not depend on the order of the palette. An unknown
// label records a failure but does not stop the test, which goes on with entry 0; later failures
// in that test may only follow from this one.
std::size_t index_of(const std::string& label) {
    const auto& kinds = editor::palette();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i].label == label) return i;
    ADD_FAILURE() << "no palette entry " << label;
    return 0;
}

TEST(Editor, OpensOnTheStartRoomWithTheCursorOnTheCentreTile) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    EXPECT_EQ(ed.floor, "00");
    EXPECT_EQ(ed.room, "room00");
    // The cursor starts on the centre and not on the player: this room's start is at 3 4.
    EXPECT_EQ(std::pair(ed.cursor_x, ed.cursor_y), std::pair(6, 4));
}

TEST(Editor, AnEmptyFolderGetsAFirstFloorAndRoomThatSaves) {
    TempTree tree;
    Editor ed(Dungeon::open(tree.path()));
    EXPECT_EQ(ed.floor, "00");
    // The first room exists only in memory until it is saved, so it counts as a change before any
    // edit is made. An empty result from save() means that nothing failed.
    EXPECT_TRUE(ed.dungeon.has_changes());
    EXPECT_TRUE(ed.dungeon.save().empty());
    EXPECT_EQ(read(tree.path() + "/00/room00.lvl"), "BACKGROUND default\nPLAYER 6 4\n");
}

TEST(Editor, EveryKindOfThePaletteGoesOnATileAndComesOff) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    for (std::size_t i = 0; i < editor::palette().size(); ++i) {
        const editor::Kind& kind = editor::palette()[i];
        // Doors are skipped because they belong in the wall ring, and 8 2 is an inner tile.
        if (kind.is_door()) continue;
        ed.chosen = i;
        ASSERT_TRUE(ed.place(8, 2)) << kind.label;
        const auto& lines = ed.current().lines;
        // Builds the start of the expected line from the kind, such as "ITEM KEY 8 2", and leaves
        // out the middle word when sub is empty. rfind with position 0 matches only at the
        // beginning of the line, so kinds that write more after the coordinates, as a stair does
        // with its floor, are found too.
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.rfind(kind.keyword + " " + (kind.sub.empty() ? "" : kind.sub + " ") + "8 2", 0) == 0;
        });
        EXPECT_NE(found, lines.end()) << kind.label;
        EXPECT_TRUE(ed.remove(8, 2)) << kind.label;
        // The second removal must find nothing, which shows that one placement left one thing on
        // the tile. It also leaves the tile empty for the next kind.
        EXPECT_FALSE(ed.remove(8, 2)) << kind.label;
    }
}

TEST(Editor, APlacedKindTakesTheTileOfWhatStoodThere) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("stone");
    ASSERT_TRUE(ed.place(8, 2));
    ed.chosen = index_of("key");
    ASSERT_TRUE(ed.place(8, 2));
    EXPECT_TRUE(has_line(ed, "ITEM KEY 8 2"));
    EXPECT_FALSE(has_line(ed, "ENTITY STONE 8 2"));
    // Placing the same again is no edit.
    EXPECT_FALSE(ed.place(8, 2));
}

TEST(Editor, TheWallRingTakesOnlyDoors) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("stone");
    // Column 0 is the left wall. The refusal must leave the room unchanged as well as return
    // false, or a click on the wall would mark the room for saving.
    EXPECT_FALSE(ed.place(0, 2));
    EXPECT_FALSE(ed.current().changed());
}

TEST(Editor, OneStartAFloor) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.go_to("00", "room01");
    ed.chosen = index_of("player's start");
    ASSERT_TRUE(ed.place(4, 4));
    EXPECT_TRUE(has_line(ed, "PLAYER 4 4"));
    // A reference into the dungeon, not a copy, so the two counts below see the room before and
    // after the undo. Placing the start in room01 has to edit room00 too, and a single undo has to
    // take back both rooms.
    const auto& left = ed.dungeon.room("00", "room00")->lines;
    EXPECT_EQ(std::count(left.begin(), left.end(), "PLAYER 3 4"), 0);
    ASSERT_TRUE(ed.undo());
    EXPECT_EQ(std::count(left.begin(), left.end(), "PLAYER 3 4"), 1);
}

TEST(Editor, UndoAndRedoWithoutLimit) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    const auto original = ed.current().lines;
    ed.chosen = index_of("stone");
    constexpr int EDITS = 200;
    // Even steps place the stone and odd steps remove it, so every step is a real edit and gets
    // its own undo entry. After 200 steps the tile is empty again.
    for (int i = 0; i < EDITS; ++i) ASSERT_TRUE(i % 2 ? ed.remove(8, 2) : ed.place(8, 2));
    for (int i = 0; i < EDITS; ++i) ASSERT_TRUE(ed.undo()) << i;
    EXPECT_FALSE(ed.undo());
    EXPECT_EQ(ed.current().lines, original);
    EXPECT_FALSE(ed.dungeon.has_changes());
    // Stops one short on purpose: the 199th redo is step 198, an even one, so the stone is there.
    // One redo is still waiting, and without it the last check would pass even if a new edit
    // forgot nothing.
    for (int i = 0; i < EDITS - 1; ++i) ASSERT_TRUE(ed.redo()) << i;
    EXPECT_TRUE(has_line(ed, "ENTITY STONE 8 2"));
    // A new edit forgets what could be redone.
    ed.chosen = index_of("key");
    ASSERT_TRUE(ed.place(2, 2));
    EXPECT_FALSE(ed.redo());
}

TEST(Editor, UndoAndRedoGoToTheRoomTheyChange) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("stone");
    ASSERT_TRUE(ed.place(8, 2));
    // Moving to another room is not an edit. If it were recorded, the undo below would take back
    // the move and not the stone.
    ed.go_to("01", "room01");
    ASSERT_TRUE(ed.undo());
    EXPECT_EQ(std::pair(ed.floor, ed.room), std::pair(std::string("00"), std::string("room00")));
    ed.go_to("00", "room01");
    ASSERT_TRUE(ed.redo());
    EXPECT_EQ(ed.room, "room00");
    EXPECT_TRUE(has_line(ed, "ENTITY STONE 8 2"));
}

TEST(Editor, AStrokeIsOneEdit) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    const auto original = ed.current().lines;
    ed.chosen = index_of("stone");
    ed.begin_stroke();
    // Columns 2 to 10 are nine tiles, each adding one line, hence the size check of nine more.
    // Between begin_stroke() and end_stroke() the placements gather into one undo step, so the
    // second undo finds nothing.
    for (int x = 2; x <= 10; ++x) ed.place(x, 6);
    ed.end_stroke();
    EXPECT_EQ(ed.current().lines.size(), original.size() + 9);
    ASSERT_TRUE(ed.undo());
    EXPECT_EQ(ed.current().lines, original);
    EXPECT_FALSE(ed.undo());
}

TEST(Editor, ANewRoomBesideHasItsDoorsPairedOnBothSides) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    // The arguments are the steps across and down. From room00, (0, 1) gives room10, so the row
    // comes first in the name; (1, 0) would give room01, which is already there. The refused call
    // further down must leave no undo step, since the next undo has to take away room10.
    ASSERT_TRUE(ed.new_room(0, 1));
    EXPECT_EQ(ed.room, "room10");
    EXPECT_TRUE(has_line(ed, "DOOR TOP room00"));
    const auto& above = ed.dungeon.room("00", "room00")->lines;
    EXPECT_NE(std::find(above.begin(), above.end(), "DOOR BOTTOM room10"), above.end());
    // A room where one stands already is not made again.
    ed.go_to("00", "room00");
    EXPECT_FALSE(ed.new_room(1, 0));
    // Undo takes the room and its partner door away.
    ASSERT_TRUE(ed.undo());
    EXPECT_EQ(ed.dungeon.room("00", "room10"), nullptr);
    EXPECT_EQ(std::find(above.begin(), above.end(), "DOOR BOTTOM room10"), above.end());
}

TEST(Editor, ADoorPlacedOrRemovedTakesItsPartnerAlong) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("locked door (again: +1 key)");
    // The small dungeon already has an open door here, "DOOR RIGHT room01". Placing the locked
    // kind replaces that line with one that ends in 1, and rewrites the partner in room01 to
    // match.
    ASSERT_TRUE(ed.place(12, 4));
    EXPECT_TRUE(has_line(ed, "DOOR RIGHT room01 1"));
    const auto& right = ed.dungeon.room("00", "room01")->lines;
    EXPECT_NE(std::find(right.begin(), right.end(), "DOOR LEFT room00 1"), right.end());
    // Placed again, it wants one key more, on both sides.
    ASSERT_TRUE(ed.place(12, 4));
    EXPECT_TRUE(has_line(ed, "DOOR RIGHT room01 2"));
    EXPECT_NE(std::find(right.begin(), right.end(), "DOOR LEFT room00 2"), right.end());
    EXPECT_FALSE(has_line(ed, "DOOR RIGHT room01 1"));
    // Row 3, although the door was placed at row 4: a door takes up more than one tile of its
    // wall, and removing any tile that belongs to it takes the whole door.
    ASSERT_TRUE(ed.remove(12, 3));
    EXPECT_FALSE(has_line(ed, "DOOR RIGHT room01 2"));
    EXPECT_EQ(std::find(right.begin(), right.end(), "DOOR LEFT room00 2"), right.end());
}

TEST(Editor, ADoorIntoAMissingRoomPlacedAgainGetsItsRoom) {
    TempTree tree;
    write_small_dungeon(tree);
    // Room01 gets a bottom door to room11, but no file for room11 is written. The door line is
    // therefore already right, and the only thing left for the placement to do is to make the room
    // behind it.
    tree.write("00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nDOOR BOTTOM room11\nSTAIR 6 4 01\n");
    Editor ed(Dungeon::open(tree.path()));
    ed.go_to("00", "room01");
    ed.chosen = index_of("open door");
    ASSERT_TRUE(ed.place(6, 8));
    ASSERT_NE(ed.dungeon.room("00", "room11"), nullptr);
    const auto& below = ed.dungeon.room("00", "room11")->lines;
    EXPECT_NE(std::find(below.begin(), below.end(), "DOOR TOP room01"), below.end());
    // With the door and its room both in place, the same placement is no longer an edit.
    EXPECT_FALSE(ed.place(6, 8));
}

TEST(Editor, SavingWritesTheChangedRoomsOnlyAndReadsBackTheSame) {
    TempTree tree;
    write_small_dungeon(tree);
    // Not in canonical form: left as it is while it is not changed.
    tree.write("00/room01.lvl", "BACKGROUND   default\r\nDOOR LEFT room00\r\n\r\n\r\nSTAIR 6 4 01\r\n");
    const std::string untouched = read(tree.path() + "/00/room01.lvl");
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("saber");
    ASSERT_TRUE(ed.place(8, 6));
    ASSERT_TRUE(ed.dungeon.save().empty());
    EXPECT_FALSE(ed.dungeon.has_changes());
    // Compared byte for byte: the odd spacing, carriage returns and blank lines must survive a
    // save that had another room to write.
    EXPECT_EQ(read(tree.path() + "/00/room01.lvl"), untouched);
    const std::string saved = read(tree.path() + "/00/room00.lvl");
    EXPECT_EQ(saved, level::canonical(saved));
    EXPECT_EQ(saved, "BACKGROUND default\nDOOR RIGHT room01\nPLAYER 3 4\nENEMY SABER 8 6\n");
    // Read back, the rooms are the rooms that were saved.
    const Dungeon again = Dungeon::open(tree.path());
    for (const auto& [floor, rooms] : ed.dungeon.floors)
        for (const auto& [name, room] : rooms) EXPECT_EQ(again.room(floor, name)->lines, room.lines) << name;
    // No temporary file is left beside them, nor beside the floors.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.path()))
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".lvl") << entry.path();
}

TEST(Editor, UndoThenSaveGivesTheOriginalBytesBack) {
    TempTree tree;
    write_small_dungeon(tree);
    const std::string original = read(tree.path() + "/00/room00.lvl");
    Editor ed(Dungeon::open(tree.path()));
    ed.chosen = index_of("bomb");
    ASSERT_TRUE(ed.place(8, 6));
    ASSERT_TRUE(ed.dungeon.save().empty());
    EXPECT_NE(read(tree.path() + "/00/room00.lvl"), original);
    // The undo history outlives a save. Changes are measured against what was last saved, so going
    // back to the opening state counts as unsaved, because the file now holds the bomb.
    ASSERT_TRUE(ed.undo());
    EXPECT_TRUE(ed.dungeon.has_changes());
    ASSERT_TRUE(ed.dungeon.save().empty());
    EXPECT_EQ(read(tree.path() + "/00/room00.lvl"), original);
}

TEST(Editor, ARecoveryCopyIsKeptWhileThereAreUnsavedChanges) {
    TempTree tree;
    write_small_dungeon(tree);
    std::vector<std::string> placed;
    {
        Editor ed(Dungeon::open(tree.path()));
        ed.chosen = index_of("archer");
        ASSERT_TRUE(ed.place(9, 6));
        placed = ed.current().lines;
        // Nothing but the placement has run since opening, so the edit itself writes the recovery
        // copy. It must still be there after the editor is destroyed at the end of this block.
        EXPECT_TRUE(std::filesystem::exists(ed.dungeon.recovery_path()));
        // The editor ends here without saving, as in a crash.
    }
    Dungeon opened = Dungeon::open(tree.path());
    // Opening only reads the room files; the copy is not applied until restore_recovery() is
    // called. After that the restored rooms count as unsaved, and a successful save removes the
    // copy.
    EXPECT_FALSE(opened.has_changes());
    ASSERT_TRUE(opened.restore_recovery());
    EXPECT_EQ(opened.room("00", "room00")->lines, placed);
    EXPECT_TRUE(opened.has_changes());
    ASSERT_TRUE(opened.save().empty());
    EXPECT_FALSE(std::filesystem::exists(opened.recovery_path()));
}

TEST(Editor, ARoomFileItCannotReadIsShownWithItsReaderLinesAndLeftAlone) {
    TempTree tree;
    write_small_dungeon(tree);
    tree.write("00/room01.lvl", "BACKGROUND default\nPLAYER 13 4\nDOOR LEFT room00\n");
    // The literal is split because a hex escape takes in every hex digit that follows, and B is
    // one. The length of 6 is given because the text contains zero bytes, at which the constructor
    // would otherwise stop.
    tree.write("00/room11.lvl", std::string("\xFF\xFE"
                                            "B\0A\0",
                                            6));
    const std::string bad = read(tree.path() + "/00/room01.lvl");
    Editor ed(Dungeon::open(tree.path()));
    // The room stays in the dungeon though it could not be parsed: readable is false, and
    // reader_lines holds the message to show. Column 13 is what the reader turns down, as the
    // right wall is column 12.
    const editor::RoomFile* room = ed.dungeon.room("00", "room01");
    ASSERT_FALSE(room->readable);
    ASSERT_FALSE(room->reader_lines.empty());
    EXPECT_NE(room->reader_lines.front().find("Cannot parse line: '['PLAYER', '13', '4']'"), std::string::npos)
        << room->reader_lines.front();
    EXPECT_FALSE(ed.dungeon.room("00", "room11")->readable);
    ed.go_to("00", "room01");
    ed.chosen = index_of("stone");
    EXPECT_FALSE(ed.place(4, 4));
    ed.go_to("00", "room00");
    // Its partner's door is not taken out of it either.
    EXPECT_TRUE(ed.remove(12, 4));
    // The save succeeds although one room is unreadable. Room00 lost its door and is written;
    // room01 keeps its bytes, even its own door line back to room00.
    ASSERT_TRUE(ed.dungeon.save().empty());
    EXPECT_EQ(read(tree.path() + "/00/room01.lvl"), bad);
}

TEST(Editor, NamesThatWouldLeaveTheDungeonAreRefused) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Both kinds of slash are refused on every platform, and so are the empty name and a name with
    // a space in it.
    const Case cases[] = {{"room12", true}, {"00", true},     {"..", false},   {".", false},     {"", false},
                          {"a/b", false},   {"..\\x", false}, {"/etc", false}, {"room 1", false}};
    for (const Case& c : cases) EXPECT_EQ(editor::is_safe_name(c.name), c.safe) << c.name;
}

TEST(Editor, AFloorFolderWhoseNameItDoesNotWriteIsLeftAloneAndNamed) {
    TempTree tree;
    write_small_dungeon(tree);
    tree.write("my floor/room00.lvl", "BACKGROUND default\n");
    const Dungeon opened = Dungeon::open(tree.path());
    EXPECT_EQ(opened.floors.count("my floor"), 0u);
    EXPECT_EQ(opened.left_alone, std::vector<std::string>{"my floor"});
}

TEST(Editor, ANameFromTheRecoveryCopyThatLeavesTheDungeonIsNotRestored) {
    TempTree tree;
    write_small_dungeon(tree);
    // A recovery file written by hand whose only room claims the floor "..". The restore must
    // return false and must not add that floor, since a later save would build paths from the
    // name.
    tree.write(std::string(".") + "/" + Dungeon::RECOVERY_FILE,
               "telmarch edit recovery 1\nroom .. evil ../../evil.lvl 1\nBACKGROUND default\n");
    Dungeon opened = Dungeon::open(tree.path());
    EXPECT_FALSE(opened.restore_recovery());
    EXPECT_EQ(opened.floors.count(".."), 0u);
}

TEST(Editor, AFolderThatCannotBeWrittenIsReportedAtOnce) {
    TempTree tree;
    write_small_dungeon(tree);
    Dungeon opened = Dungeon::open(tree.path());
    EXPECT_FALSE(opened.unwritable());
    // Points the opened dungeon at a folder whose parents do not exist. The second call gives a
    // different answer from the first, so unwritable() looks at the folder on each call and does
    // not remember the result from opening.
    opened.dir = tree.path() + "/no/such/folder";
    const auto why = opened.unwritable();
    ASSERT_TRUE(why);
    EXPECT_NE(why->find("cannot be written"), std::string::npos);
}

// The problems a designer should hear of, each on its room and tile.
TEST(Editor, AnEditThatBreaksTheFloorShowsItsProblemOnItsTile) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.check();
    // Only entries marked as errors count here; the untouched floor may still have milder remarks.
    EXPECT_TRUE(std::none_of(ed.problems.begin(), ed.problems.end(), [](const editor::Problem& p) { return p.error; }));
    ed.go_to("00", "room01");
    // A stone over the stair: no way down.
    ed.chosen = index_of("stone");
    ASSERT_TRUE(ed.place(6, 4));
    ed.check();
    EXPECT_TRUE(std::any_of(ed.problems.begin(), ed.problems.end(), [](const editor::Problem& p) {
        return p.error && p.floor == "00" && p.text.find("no stair can be reached") != std::string::npos;
    }));
    // Takes the stone away first, so that the next check is about the key alone.
    ASSERT_TRUE(ed.undo());
    // A key in front of the door: the problem is on that tile.
    ed.chosen = index_of("key");
    ASSERT_TRUE(ed.place(1, 4));
    ed.check();
    EXPECT_TRUE(std::any_of(ed.problems.begin(), ed.problems.end(),
                            [](const editor::Problem& p) { return p.room == "room01" && p.tile == std::pair(1, 4); }));
}

TEST(Editor, PlayFromHereMovesTheStartToTheCursor) {
    TempTree tree;
    write_small_dungeon(tree);
    Editor ed(Dungeon::open(tree.path()));
    ed.go_to("00", "room01");
    ed.cursor_x = 8;
    ed.cursor_y = 2;
    const auto copy = ed.play_copy();
    int players = 0;
    for (const auto& [file, text] : copy.at("00")) {
        // The line break in the search text closes the number, so 8 2 cannot match a longer one
        // such as 8 20. Comparing the result with the file name checks both directions: room01 has
        // the start, and no other room has it there.
        const bool here = text.find("PLAYER 8 2\n") != std::string::npos;
        EXPECT_EQ(here, file == "room01.lvl") << file;
        // Adds one for each file that mentions a player. A total of 1 shows that the old start at
        // 3 4 in room00 is gone from the copy.
        players += static_cast<int>(text.find("PLAYER") != std::string::npos);
    }
    EXPECT_EQ(players, 1);
    // The editor's own rooms are as they were.
    EXPECT_FALSE(ed.dungeon.has_changes());
}

}  // namespace

namespace {

// The shipped dungeon has no error; a stone on the stair of floor 00 makes
// one, on its room; the time each check takes is printed for docs/editor.md.
TEST(Editor, TheShippedDungeonIsCheckedAfterAnEdit) {
    TempTree tree;
    // Works on a copy of the shipped levels, so the edits below stay out of the source tree.
    std::filesystem::copy(std::string(TELMARCH_SOURCE_DIR) + "/res/lvl", tree.path(),
                          std::filesystem::copy_options::recursive);
    Editor ed(Dungeon::open(tree.path()));
    ed.check();
    std::cout << "check of the shipped dungeon on opening: " << ed.check_ms << " ms" << std::endl;
    // The message after the check is evaluated only on failure, and then at least one problem
    // exists, so front() is not called on an empty list.
    EXPECT_TRUE(std::none_of(ed.problems.begin(), ed.problems.end(), [](const editor::Problem& p) { return p.error; }))
        << ed.problems.front().text;
    ed.go_to("00", "room03");
    ed.chosen = index_of("stone");
    ASSERT_TRUE(ed.place(6, 4));
    ed.check();
    std::cout << "check after an edit: " << ed.check_ms << " ms" << std::endl;
    EXPECT_TRUE(std::any_of(ed.problems.begin(), ed.problems.end(),
                            [](const editor::Problem& p) { return p.error && p.floor == "00"; }));
    // The largest floor, its boss arena with its movable stones.
    ed.go_to("01", "room02");
    // The stone is still the chosen kind, since go_to() changes the room and not the choice. This
    // last part only prints the time and sets no limit on it, so a slow check does not fail the
    // test.
    ASSERT_TRUE(ed.place(3, 3));
    ed.check();
    std::cout << "check after an edit on floor 01: " << ed.check_ms << " ms" << std::endl;
}

}  // namespace
