// The player takes the shipped stair and walks through a shipped door.
#include <gtest/gtest.h>

#include "harness/game_harness.hpp"
#include "sprites/door.hpp"
#include "sprites/player.hpp"
#include "sprites/stair.hpp"

#include <vector>

namespace {

// Gives a null pointer when the current room holds no player, so callers can assert on the result.
std::shared_ptr<Player> player_in(GameHarness& harness) {
    const auto players = harness.sprites().find_by_type(SpriteType::PLAYER);
    return players.empty() ? nullptr : std::dynamic_pointer_cast<Player>(players.front());
}

}  // namespace

TEST(PassageScene, TheStairOfFloor00LeadsToFloor01) {
    GameHarness harness;
    harness.load();
    harness.enter_floor("00");
    // The stair stands in the last room of the floor: carry the player there.
    auto player = harness.game().current_room->remove_player();
    // The player was taken out of its first room above and is appended to the room with the stair,
    // after that room has been made current. Frames run on the current room, so both steps are
    // needed.
    std::vector<std::shared_ptr<Stair>> stairs;
    for (const auto& room : harness.game().current_floor->rooms) {
        if (room->sprites->of_class<Stair>().empty()) continue;
        harness.game().set_room(room->name);
        stairs = room->sprites->of_class<Stair>();
        room->sprites->append(player);
    }
    ASSERT_EQ(stairs.size(), 1u);
    ASSERT_EQ(stairs[0]->next_level, "01");
    player->position = stairs[0]->position;
    // Standing on the stair does not change the floor within the same frame: after the first step
    // it is still 00, after the second it is 01.
    harness.step();
    EXPECT_EQ(harness.game().current_floor->name, "00");
    harness.step();
    EXPECT_EQ(harness.game().current_floor->name, "01");
    ASSERT_TRUE(player_in(harness));
}

TEST(PassageScene, WalkingUpThroughTheTopDoorArrivesAtTheBottomOfTheNextRoom) {
    GameHarness harness;
    harness.load();
    harness.enter_floor("01");
    std::shared_ptr<Door> top;
    // A top door faces up. A locked one is passed over, since it could not serve as the way out.
    for (const auto& door : harness.sprites().of_class<Door>()) {
        if (door->facing == Facing::FACING_UP && !door->locked) top = door;
    }
    ASSERT_TRUE(top);
    auto player = player_in(harness);
    // One tile below the door's centre at (6, 0), so the first step up enters the doorway and the
    // remaining frames leave time for the change of room.
    player->position = Position(6, 1);
    harness.hold({KeyboardKey::Up}, 3);
    EXPECT_EQ(harness.game().current_room->name, top->next_room);
    // The same player object is handed to the next room, so its belongings go with it.
    EXPECT_EQ(player_in(harness), player);
    EXPECT_EQ(player->position, Position(6, 8));
    // Facing up on a bottom door does not send it back.
    harness.hold({}, 3);
    EXPECT_EQ(harness.game().current_room->name, top->next_room);
}
