#include "edit_mode.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/temp_tree.hpp"
#include "editor/small_dungeon.hpp"
#include "harness/editor_harness.hpp"
#include "sprites/player.hpp"

namespace {

using K = EditEvent::Kind;

EditEvent key(EditKey k, bool ctrl = false, bool shift = false) { return EditEvent::key_down(k, ctrl, shift); }

bool has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void choose(EditorHarness& h, const std::string& label) {
    for (int i = 0; i < 40 && h.editor().chosen_kind().label != label; ++i) h.step({key(EditKey::Tab)});
    ASSERT_EQ(h.editor().chosen_kind().label, label);
}

TEST(EditMode, PlaceRemovePaintUndoRedoAddARoomAndSave) {
    TempTree tree;
    write_small_dungeon(tree);
    EditorHarness h(tree.path());
    const auto& lines = [&]() -> const std::vector<std::string>& { return h.editor().current().lines; };
    // On the start room, the cursor on the centre tile: Enter places, Delete removes.
    ASSERT_EQ(h.editor().room, "room00");
    choose(h, "key");
    h.step({key(EditKey::Enter)});
    EXPECT_TRUE(has(lines(), "ITEM KEY 6 4"));
    h.step({key(EditKey::Delete)});
    EXPECT_FALSE(has(lines(), "ITEM KEY 6 4"));
    // The arrows move the cursor; Shift+Tab steps back through the palette.
    h.step({key(EditKey::Right), key(EditKey::Right), key(EditKey::Up)});
    EXPECT_EQ(std::pair(h.editor().cursor_x, h.editor().cursor_y), std::pair(8, 3));
    h.step({key(EditKey::Tab, false, true)});
    EXPECT_EQ(h.editor().chosen_kind().label, "stair out (exit)");
    // A drag with the left button paints stones along its way.
    choose(h, "stone");
    const auto [x0, y0] = h.tile_point(2, 6);
    const auto [x1, y1] = h.tile_point(3, 6);
    const auto [x2, y2] = h.tile_point(4, 6);
    h.step({EditEvent::mouse(K::MouseDown, x0, y0, 1), EditEvent::mouse(K::MouseMove, x1, y1),
            EditEvent::mouse(K::MouseMove, x1 + 1, y1), EditEvent::mouse(K::MouseMove, x2, y2),
            EditEvent::mouse(K::MouseUp, x2, y2, 1)});
    for (const char* stone : {"ENTITY STONE 2 6", "ENTITY STONE 3 6", "ENTITY STONE 4 6"})
        EXPECT_TRUE(has(lines(), stone)) << stone;
    // A right click removes one; Ctrl+Z puts it back, a second takes the whole drag.
    h.click(3, 6, 3);
    EXPECT_FALSE(has(lines(), "ENTITY STONE 3 6"));
    h.step({key(EditKey::Z, true)});
    EXPECT_TRUE(has(lines(), "ENTITY STONE 3 6"));
    h.step({key(EditKey::Z, true)});
    EXPECT_FALSE(has(lines(), "ENTITY STONE 2 6"));
    EXPECT_FALSE(has(lines(), "ENTITY STONE 4 6"));
    // Ctrl+Y and Ctrl+Shift+Z redo.
    h.step({key(EditKey::Y, true)});
    EXPECT_TRUE(has(lines(), "ENTITY STONE 2 6"));
    h.step({key(EditKey::Z, true, true)});
    EXPECT_FALSE(has(lines(), "ENTITY STONE 3 6"));
    // Ctrl+Down makes the room below, its doors paired; Shift+Up goes back.
    h.step({key(EditKey::Down, true)});
    EXPECT_EQ(h.editor().room, "room10");
    EXPECT_TRUE(has(lines(), "DOOR TOP room00"));
    h.step({key(EditKey::Up, false, true)});
    EXPECT_EQ(h.editor().room, "room00");
    EXPECT_TRUE(has(lines(), "DOOR BOTTOM room10"));
    // Page Down steps through the floor's rooms; a click on the map goes there.
    h.step({key(EditKey::PageDown)});
    EXPECT_EQ(h.editor().room, "room01");
    // Ctrl+S: the changed rooms are written and read back the same.
    h.step({key(EditKey::S, true)});
    EXPECT_FALSE(h.editor().dungeon.has_changes());
    const editor::Dungeon again = editor::Dungeon::open(tree.path());
    for (const auto& [floor, rooms] : h.editor().dungeon.floors)
        for (const auto& [name, room] : rooms) {
            ASSERT_NE(again.room(floor, name), nullptr) << name;
            EXPECT_EQ(again.room(floor, name)->lines, room.lines) << name;
        }
    EXPECT_EQ(read(tree.path() + "/00/room10.lvl"), "BACKGROUND default\nMUSIC levelsoundtrack\nDOOR TOP room00\n");
    EXPECT_EQ(read(tree.path() + "/01/room00.lvl"),
              "BACKGROUND default\nPLAYER 6 4\nITEM BOSSKEY 3 3\nBOSSDOOR RIGHT room01 1\n");
}

TEST(EditMode, APlantedUnwinnableEditShowsItsProblemOnItsTile) {
    TempTree tree;
    write_small_dungeon(tree);
    EditorHarness h(tree.path());
    h.wait_for_check();
    EXPECT_TRUE(std::none_of(h.editor().problems.begin(), h.editor().problems.end(),
                             [](const editor::Problem& p) { return p.error; }));
    // A stone on the only stair down.
    h.step({key(EditKey::PageDown)});
    choose(h, "stone");
    h.click(6, 4);
    EXPECT_TRUE(h.mode().checking());
    h.wait_for_check();
    const auto& problems = h.editor().problems;
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const editor::Problem& p) {
        return p.error && p.floor == "00" && p.text.find("no stair can be reached") != std::string::npos;
    }));
    // A key before the door: said on its tile, and drawn there in red.
    choose(h, "key");
    h.click(1, 4);
    h.wait_for_check();
    EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                            [](const editor::Problem& p) { return p.room == "room01" && p.tile == std::pair(1, 4); }));
    // The cursor off that tile, so its white frame does not hide the red one.
    h.step({key(EditKey::Right), key(EditKey::Right)});
    const Rect tile = h.mode().view().layout().tile_rect(1, 4);
    const Color edge = h.render_context->screen.pixel(tile.x, tile.y + tile.h / 2);
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.g, 100);
}

TEST(EditMode, PlayFromHereIsTheRealGameAndEscapeComesBackToTheSameEditor) {
    TempTree tree;
    write_small_dungeon(tree);
    EditorHarness h(tree.path());
    h.step({key(EditKey::PageDown)});
    choose(h, "bomb");
    h.click(9, 2);
    h.step({key(EditKey::Left), key(EditKey::Left), key(EditKey::Down)});
    h.step({key(EditKey::K), key(EditKey::K), key(EditKey::B)});
    const auto lines_before = h.editor().current().lines;
    const auto cursor = std::pair(h.editor().cursor_x, h.editor().cursor_y);
    h.wait_for_check();
    const Picture shown_before = h.render_context->screen.copy();
    // At the player's speed, as --speed chose it.
    h.mode().speed = GameSpeed(75);
    h.step({key(EditKey::F5)});
    ASSERT_TRUE(h.mode().playing());
    Game& game = *h.mode().game();
    EXPECT_EQ(game.speed.percent(), 75);
    EXPECT_EQ(game.current_floor->name, "00");
    EXPECT_EQ(game.current_room->name, "room01");
    const auto players = game.current_room->sprites->find_by_type(SpriteType::PLAYER);
    ASSERT_EQ(players.size(), 1u);
    const auto* player = dynamic_cast<const Player*>(players.front().get());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::pair(player->position->x(), player->position->y()), cursor);
    EXPECT_EQ(player->keys, 2);
    EXPECT_EQ(player->bomb_count, 1);
    // It plays: walking right moves the player.
    for (int i = 0; i < 40; ++i) h.play({}, {KeyboardKey::D});
    EXPECT_GT(player->position->x(), cursor.first);
    h.play({RawEvent::key_down(KeyboardKey::Escape)});
    ASSERT_FALSE(h.mode().playing());
    EXPECT_TRUE(h.mode().running);
    EXPECT_EQ(h.editor().room, "room01");
    EXPECT_EQ(std::pair(h.editor().cursor_x, h.editor().cursor_y), cursor);
    EXPECT_EQ(h.editor().current().lines, lines_before);
    EXPECT_TRUE(h.editor().can_undo());
    // And it looks as it did, to the pixel.
    h.step();
    EXPECT_EQ(h.render_context->screen.differing_pixels(shown_before), 0);
    // The played copy is gone, and the dungeon on disk was never touched by play.
    EXPECT_EQ(read(tree.path() + "/00/room01.lvl"), "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 01\n");
    h.step({key(EditKey::Z, true)});
    EXPECT_FALSE(h.editor().dungeon.has_changes());
}

TEST(EditMode, ACrashLeavesTheRecoveryCopyWhichTheNextStartOffers) {
    TempTree tree;
    write_small_dungeon(tree);
    std::vector<std::string> edited;
    {
        EditorHarness h(tree.path());
        choose(h, "saber");
        h.click(8, 6);
        edited = h.editor().current().lines;
        // Ends here without saving or asking, as a crash or a killed process would.
    }
    EXPECT_EQ(read(tree.path() + "/00/room00.lvl"), "BACKGROUND default\nDOOR RIGHT room01\nPLAYER 3 4\n");
    EditorHarness again(tree.path());
    ASSERT_FALSE(again.mode().dialog.empty());
    EXPECT_NE(again.mode().dialog.front().find("recovery copy"), std::string::npos);
    again.step({key(EditKey::R)});
    EXPECT_TRUE(again.mode().dialog.empty());
    EXPECT_EQ(again.editor().current().lines, edited);
    EXPECT_TRUE(again.editor().dungeon.has_changes());
}

TEST(EditMode, EscapeWithUnsavedChangesAsksFirst) {
    TempTree tree;
    write_small_dungeon(tree);
    EditorHarness h(tree.path());
    choose(h, "heart");
    h.step({key(EditKey::Enter)});
    h.step({key(EditKey::Escape)});
    EXPECT_TRUE(h.mode().running);
    ASSERT_FALSE(h.mode().dialog.empty());
    // Escape again goes on editing; S saves and leaves.
    h.step({key(EditKey::Escape)});
    EXPECT_TRUE(h.mode().dialog.empty());
    h.step({EditEvent::close()});
    EXPECT_FALSE(h.mode().dialog.empty());
    h.step({key(EditKey::S)});
    EXPECT_FALSE(h.mode().running);
    EXPECT_EQ(read(tree.path() + "/00/room00.lvl"),
              "BACKGROUND default\nDOOR RIGHT room01\nPLAYER 3 4\nITEM HPUP 6 4\n");
    EXPECT_FALSE(std::filesystem::exists(tree.path() + "/" + editor::Dungeon::RECOVERY_FILE));
}

TEST(EditMode, AnEmptyFolderOpensOnAFirstRoom) {
    TempTree tree;
    EditorHarness h(tree.path() + "/new");
    EXPECT_EQ(h.editor().floor, "00");
    EXPECT_EQ(h.editor().room, "room00");
    h.step({key(EditKey::S, true)});
    EXPECT_EQ(read(tree.path() + "/new/00/room00.lvl"), "BACKGROUND default\nPLAYER 6 4\n");
}

}  // namespace

namespace {

TEST(EditMode, AFolderThatCannotBeWrittenIsSaidBeforeTheFirstEditAndAFailedSaveKeepsTheEdits) {
    TempTree tree;
    write_small_dungeon(tree);
    // A file where the floors' folder should be: nothing can be written below it.
    const std::string blocked = tree.write("blocked", "a file");
    EditorHarness h(blocked + "/dungeon");
    EXPECT_NE(h.editor().warning.find("cannot be written"), std::string::npos) << h.editor().warning;
    h.step({key(EditKey::S, true)});
    EXPECT_NE(h.editor().warning.find("not saved"), std::string::npos) << h.editor().warning;
    EXPECT_TRUE(h.editor().dungeon.has_changes());
    h.step({key(EditKey::Escape)});
    EXPECT_TRUE(h.mode().running);
    EXPECT_FALSE(h.mode().dialog.empty());
}

}  // namespace
