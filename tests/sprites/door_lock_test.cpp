// Whether a door lets the player through, by its keys or boss keys.
#include <gtest/gtest.h>

#include "base/context.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/door.hpp"
#include "sprites/player.hpp"

namespace {

// A room with one door in the top wall (centre (6, 0)) and the player.
class DoorLock : public ::testing::Test {
protected:
    void SetUp() override {
        res::set_root(GameHarness::default_resource_root());
        player = std::make_shared<Player>();
        player->position = Position(6, 4);
        player->facing = Facing::FACING_UP;
    }

    template <class T>
    std::shared_ptr<T> door_with(int key_count) {
        // The fixture's player goes into the room here as well, so each test calls this exactly
        // once.
        auto door = std::make_shared<T>("TOP", "room01", key_count);
        context.sprites->append(door);
        context.sprites->append(player);
        return door;
    }

    // Lets the door look once; true when it asked for the next room.
    bool door_sends(Doorway& door) {
        // Clearing the request first keeps an earlier send from counting for this update.
        context.change_room.reset();
        door.update(context);
        return context.change_room == "room01";
    }

    void stand_on_centre() { player->position = Position(6, 0); }
    void step_off() { player->position = Position(6, 1); }

    Context context;
    std::shared_ptr<Player> player;
};

}  // namespace

TEST_F(DoorLock, AnOpenDoorSendsAPlayerFacingOutOnItsCentre) {
    auto door = door_with<Door>(0);
    EXPECT_FALSE(door->locked);
    EXPECT_FALSE(door_sends(*door));  // not on the centre
    stand_on_centre();
    // Standing on the centre is not enough: a TOP door leads up, so a player facing left stays in
    // the room.
    player->facing = Facing::FACING_LEFT;
    EXPECT_FALSE(door_sends(*door));
    player->facing = Facing::FACING_UP;
    EXPECT_TRUE(door_sends(*door));
}

TEST_F(DoorLock, ADoorFollowsTheKeyCountWhileThePlayerIsElsewhere) {
    auto door = door_with<Door>(2);
    EXPECT_TRUE(door->locked);
    player->keys = 1;
    door->update(context);
    EXPECT_TRUE(door->locked);
    // Kept from the locked state, so the later comparison proves that opening also swaps the
    // picture.
    const Picture locked_view = door->image();
    player->keys = 2;
    // This update has to run before the player steps onto the centre, because the key count is not
    // read again there.
    door->update(context);
    EXPECT_FALSE(door->locked);
    EXPECT_FALSE(door->image().is(locked_view));
    stand_on_centre();
    EXPECT_TRUE(door_sends(*door));
    EXPECT_EQ(player->keys, 2);  // counted, never spent
}

TEST_F(DoorLock, SurplusKeysOpenADoor) {
    auto door = door_with<Door>(2);
    // Three keys against two needed: a plain door asks for at least its count, where a boss door
    // wants the exact number.
    player->keys = 3;
    door->update(context);
    stand_on_centre();
    EXPECT_TRUE(door_sends(*door));
}

TEST_F(DoorLock, TheLockIsNotLookedAtAgainWhileThePlayerStandsOnTheCentre) {
    auto door = door_with<Door>(1);
    door->update(context);
    stand_on_centre();
    player->keys = 1;  // picked up on the centre tile itself
    EXPECT_FALSE(door_sends(*door));
    EXPECT_TRUE(door->locked);
    // One tile off is enough for the next update to compare the keys again, now 1 held against 1
    // needed.
    step_off();
    door->update(context);
    EXPECT_FALSE(door->locked);
    stand_on_centre();
    EXPECT_TRUE(door_sends(*door));
}

TEST_F(DoorLock, TwoPlayersOnTheCentrePassNobody) {
    // No keys are needed and both players face up, so the second player is the sole reason for the
    // refusal.
    auto door = door_with<Door>(0);
    stand_on_centre();
    auto twin = std::make_shared<Player>();
    twin->position = Position(6, 0);
    twin->facing = Facing::FACING_UP;
    context.sprites->append(twin);
    EXPECT_FALSE(door_sends(*door));
}

TEST_F(DoorLock, ABossDoorOpensForExactlyItsBossKeysAndOnlyLooksFromItsCentre) {
    auto door = door_with<Bossdoor>(1);
    EXPECT_TRUE(door->is_locked());
    player->boss_keys = 1;
    // The count already matches, but with the player at (6, 4) the update neither unlocks nor
    // sends.
    EXPECT_FALSE(door_sends(*door));
    EXPECT_TRUE(door->is_locked());  // the player is not on its centre yet
    stand_on_centre();
    EXPECT_TRUE(door_sends(*door));
    EXPECT_FALSE(door->is_locked());
    // It keeps that state once the player has gone.
    step_off();
    // Two boss keys would not match the one needed, yet the door stays open because nobody is on
    // its centre to make it look.
    player->boss_keys = 2;
    door->update(context);
    EXPECT_FALSE(door->is_locked());
    // A surplus boss key shuts it.
    stand_on_centre();
    EXPECT_FALSE(door_sends(*door));
    // The lock is a number here, keys needed less keys held: 1 - 2 = -1, and a value other than
    // zero counts as locked.
    EXPECT_EQ(door->locked, -1);
    EXPECT_TRUE(door->is_locked());
}

TEST_F(DoorLock, ABossDoorWithoutBossKeysShutsForAPlayerHoldingOne) {
    auto door = door_with<Bossdoor>(0);
    EXPECT_FALSE(door->is_locked());
    stand_on_centre();
    EXPECT_TRUE(door_sends(*door));
    // With none needed, a single held key gives 0 - 1 = -1, so the door that just let the player
    // through is shut again.
    player->boss_keys = 1;
    EXPECT_FALSE(door_sends(*door));
    EXPECT_TRUE(door->is_locked());
}

TEST_F(DoorLock, ABossDoorLooksWhateverWayThePlayerFacesButSendsOnlyOutward) {
    auto door = door_with<Bossdoor>(1);
    player->boss_keys = 1;
    stand_on_centre();
    // The matching key unlocks the door on this look, while facing down, away from the wall, still
    // prevents the send.
    player->facing = Facing::FACING_DOWN;
    EXPECT_FALSE(door_sends(*door));
    EXPECT_FALSE(door->is_locked());
}
