#include "editor/view.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "base/res.hpp"
#include "base/temp_tree.hpp"
#include "harness/editor_harness.hpp"
#include "harness/game_harness.hpp"

namespace {

// A room of everything that stands still: stones of each kind, a door, a
// stair, items and the player's start.
constexpr const char* STILL_ROOM =
    "BACKGROUND crypt\nDOOR RIGHT room01\nPLAYER 3 4\nENTITY STONE 5 2\nENTITY BREAKABLE 6 2\n"
    "ENTITY MOVEABLE 7 2\nITEM KEY 4 6\nITEM BOMB 5 6\nITEM HPUP 9 6\nSTAIR 9 3 01\n";

// The editor draws the room with the game's own pictures: at the same tile
// size, its room is the game's, pixel for pixel (but the tile cursor's frame).
TEST(EditorView, TheRoomIsDrawnAsTheGameDrawsIt) {
    TempTree tree;
    tree.write("00/room00.lvl", STILL_ROOM);
    tree.write("00/room01.lvl", "BACKGROUND crypt\nDOOR LEFT room00\n");
    Picture played;
    {
        GameHarness game;
        res::LEVEL_DIR = tree.path() + "/";
        game.load();
        game.enter_floor("00");
        game.step();
        ASSERT_EQ(game.game().current_room->name, "room00");
        ASSERT_EQ(game.render_context->tile_size, 50);
        // The room right of the game's sidebar, but its top row, where the cursor will stand.
        played = game.render_context->screen.view({game.render_context->sidebar_width, 50, 650, 400}).copy();
        res::set_root(GameHarness::default_resource_root());
    }
    // 960 x 540: the editor's tile is the game's 50 pixels at 800 x 450.
    EditorHarness editor(tree.path(), {960, 540});
    editor.step({EditEvent::key_down(EditKey::Up), EditEvent::key_down(EditKey::Up), EditEvent::key_down(EditKey::Up),
                 EditEvent::key_down(EditKey::Up)});
    // The level rules' verdict in, wherever they ran (beside the frames, or
    // in one where there are no threads): the tiles they mark are framed.
    editor.wait_for_check();
    editor.step();
    const editor::Layout& layout = editor.mode().view().layout();
    ASSERT_EQ(layout.tile, 50);
    Picture drawn = editor.render_context->screen.view({layout.room_x, 50, 650, 400}).copy();
    // The frames on the marked tiles are the editor's own; all else is the game's.
    std::vector<Rect> marked;
    for (const editor::Problem& problem : editor.editor().problems) {
        if (problem.room != "room00" || !problem.tile) continue;
        marked.push_back({problem.tile->first * 50, (problem.tile->second - 1) * 50, 50, 50});
    }
    EXPECT_FALSE(marked.empty()) << "the room's stair leads to a floor that is not there";
    drawn.fill(Color{0, 0, 0, 255}, marked);
    played.fill(Color{0, 0, 0, 255}, marked);
    EXPECT_EQ(drawn.differing_pixels(played, false), 0);
}

// Every kind of the palette has the game's picture of it as its icon, and
// a click on a palette cell chooses that kind.
TEST(EditorView, AClickOnThePaletteChoosesItsKind) {
    TempTree tree;
    tree.write("00/room00.lvl", STILL_ROOM);
    EditorHarness editor(tree.path());
    const editor::Layout& layout = editor.mode().view().layout();
    for (std::size_t i = 0; i < editor::palette().size(); ++i) {
        const int x = layout.palette.x + static_cast<int>(i % 6) * layout.cell + layout.cell / 2;
        const int y = layout.palette.y + static_cast<int>(i / 6) * layout.cell + layout.cell / 2;
        editor.step({EditEvent::mouse(EditEvent::Kind::MouseDown, x, y, 1),
                     EditEvent::mouse(EditEvent::Kind::MouseUp, x, y, 1)});
        EXPECT_EQ(editor.editor().chosen, i) << editor::palette()[i].label;
    }
}

}  // namespace
