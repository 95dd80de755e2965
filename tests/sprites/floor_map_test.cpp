/*
 * Runs the real game through the harness and checks the floor map from two sides: the MapView data
 * the game hands out, and the colours that reach the screen. Each test starts on a freshly loaded
 * floor 01 with one frame already stepped. The view can be asked for with the map closed, but
 * colours can be compared only after a frame has been stepped with the map open. Because play
 * stands still under the map, a view taken just before M still matches what is then drawn.
 */
#include "sprites/floor_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/door.hpp"
#include "sprites/player.hpp"

// M shows the map of the floor: the rooms visited so far in their places,
// their doors with the locks marked, the stairs seen and the player. Play
// holds still while it shows; M again goes on where play was.
namespace {

class FloorMapScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Seeded before loading, so that whatever the load and the floor draw at random repeats
        // from run to run.
        Random::seed(21);
        harness.load();
        harness.enter_floor("01");
        harness.step();
    }

    std::shared_ptr<Player> player() { return harness.player(); }
    // The colour the screen shows in the middle of a room's tile on the map.
    Color on_map(const MapView& view, const MapRoom& room, int x, int y) {
        const Picture& screen = harness.render_context->screen;
        const Rect area =
            FloorMap::tile_area(view, room, x, y, grid::COLUMNS * Sprite::tile_size, grid::ROWS * Sprite::tile_size);
        // The tile's area is measured from the right edge of the sidebar, so only x is shifted.
        // Half the size leads to the middle: an area at x 40 and 6 wide is read 43 pixels past the
        // sidebar.
        return screen.pixel(Sprite::sidebar_width + area.x + area.w / 2, area.y + area.h / 2);
    }
    // The view must contain a room marked as here, since the search result is dereferenced at
    // once. The reference points into the view and lasts only until that view is reassigned.
    const MapRoom& here(const MapView& view) {
        return *std::find_if(view.rooms.begin(), view.rooms.end(), [](const MapRoom& room) { return room.here; });
    }
    // Walks the player through the first open door of the room.
    void go_through_a_door() {
        for (const auto& door : harness.sprites().of_class<Door>()) {
            if (door->key_count > 0 || !door->facing) continue;
            // Placed on the door's centre and facing its way, the player needs no walk across the
            // room; two frames then carry out the passage.
            player()->position = door->center();
            player()->facing = *door->facing;
            harness.step();
            harness.step();
            return;
        }
        // Ends only this helper; the calling test runs on to its own check of the room count.
        FAIL() << "no open door in " << harness.game().current_room->name;
    }

    GameHarness harness;
};

TEST_F(FloorMapScene, PlayHoldsStillUnderTheMapUntilMAgain) {
    const Position start = *player()->position;
    const std::vector<Position> enemies_at = harness.enemy_positions();
    const int lifes = player()->lifes;

    harness.step({RawEvent::key_down(KeyboardKey::M)});
    EXPECT_TRUE(harness.game().map_shown());
    harness.hold({KeyboardKey::Right}, 90);
    // A fresh key press every frame, unlike the held key above, so an action is asked for 30
    // times.
    for (int frame = 0; frame < 30; ++frame) harness.step({RawEvent::key_down(KeyboardKey::Space)});
    EXPECT_EQ(*player()->position, start);
    EXPECT_EQ(harness.enemy_positions(), enemies_at);
    EXPECT_EQ(player()->lifes, lifes);

    harness.step({RawEvent::key_down(KeyboardKey::M)});
    EXPECT_FALSE(harness.game().map_shown());
    // The same key now moves the player, which shows that the map, not an obstacle, held them
    // before.
    harness.hold({KeyboardKey::Right}, 30);
    EXPECT_NE(*player()->position, start);
}

TEST_F(FloorMapScene, TheMenuHasNone) {
    harness.enter_floor("main_menu");
    harness.step({RawEvent::key_down(KeyboardKey::M)});
    EXPECT_FALSE(harness.game().map_shown());
}

TEST_F(FloorMapScene, ShowsTheRoomsVisitedInTheirPlacesWithThePlayer) {
    MapView view = harness.game().map_view();
    ASSERT_EQ(view.rooms.size(), 1u);
    EXPECT_EQ(view.floor_name, "01");
    EXPECT_TRUE(view.rooms[0].here);
    EXPECT_EQ(view.rooms[0].player, player()->position);
    EXPECT_EQ(view.rooms[0].doors.size(), harness.sprites().of_class<Doorway>().size());

    // A copy, because the view it comes from is overwritten below.
    const MapRoom first = view.rooms[0];
    go_through_a_door();
    view = harness.game().map_view();
    ASSERT_EQ(view.rooms.size(), 2u);
    const MapRoom& now = here(view);
    // Column and row distances add up to 1 only for side-by-side rooms; a diagonal neighbour would
    // give 2.
    EXPECT_EQ(std::abs(now.column - first.column) + std::abs(now.row - first.row), 1);
    EXPECT_EQ(now.player, player()->position);

    harness.step({RawEvent::key_down(KeyboardKey::M)});
    EXPECT_EQ(on_map(view, now, now.player->x(), now.player->y()), FloorMap::PLAYER_COLOR);
    EXPECT_EQ(on_map(view, now, 1, 1), FloorMap::HERE_COLOR);
    for (const MapRoom& room : view.rooms) {
        if (!room.here) {
            EXPECT_EQ(on_map(view, room, 1, 1), FloorMap::ROOM_COLOR);
        }
    }
    // The map goes when M is pressed again: the room shows as it was.
    harness.step({RawEvent::key_down(KeyboardKey::M)});
    EXPECT_NE(on_map(view, now, 1, 1), FloorMap::HERE_COLOR);
}

TEST_F(FloorMapScene, MarksTheLocksAndTheStairs) {
    // Rooms of floor 01 with a door for keys, one for a boss key and the stair.
    for (const char* name : {"room32", "room02", "room00"}) harness.game().set_room(name);
    harness.step({RawEvent::key_down(KeyboardKey::M)});
    const MapView view = harness.game().map_view();
    bool keys = false, boss = false, stair = false;
    for (const MapRoom& room : view.rooms) {
        for (const MapDoor& door : room.doors) {
            // Doors sit mid-wall on tiles 0 to 12 across and 0 to 8 down: a left door is read at
            // 0,4 and a lower one at 6,8.
            const int x = door.side == Facing::FACING_LEFT ? 0 : door.side == Facing::FACING_RIGHT ? 12 : 6;
            const int y = door.side == Facing::FACING_UP ? 0 : door.side == Facing::FACING_DOWN ? 8 : 4;
            const Color mark = on_map(view, room, x, y);
            switch (door.lock) {
                case MapDoor::Lock::KEYS:
                    keys = true;
                    EXPECT_EQ(mark, FloorMap::KEYS_COLOR);
                    break;
                case MapDoor::Lock::BOSS_KEY:
                    boss = true;
                    EXPECT_EQ(mark, FloorMap::BOSS_KEY_COLOR);
                    break;
                case MapDoor::Lock::NONE: EXPECT_EQ(mark, FloorMap::PASSAGE_COLOR); break;
            }
        }
        for (const Position& at : room.stairs) {
            stair = true;
            EXPECT_EQ(on_map(view, room, at.x(), at.y()), FloorMap::STAIR_COLOR);
        }
    }
    // Without these flags the loops would also pass on a view that had no such doors or stairs.
    EXPECT_TRUE(keys && boss && stair);
}

}  // namespace
