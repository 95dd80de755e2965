// Only the choice of weapon passes from one floor's player to the next floor's.
#include <gtest/gtest.h>

#include "base/floor.hpp"
#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/player.hpp"

namespace {

// Adds nothing to Bow but has its own typeid, so it shows whether the handover matches the exact
// class or accepts anything that is a Bow.
class LongBow : public Bow {};

class WeaponHandover : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is set before the room and the players are built. The level file holds
        // a single PLAYER line, so the room's first sprite is the player that the cast expects.
        res::set_root(GameHarness::default_resource_root());
        next.rooms.push_back(std::make_unique<Room>(tree.write("hall.lvl", "PLAYER 3 3\n")));
        next_player = std::dynamic_pointer_cast<Player>((*next.rooms[0]->sprites)[0]);
        old_player = std::make_shared<Player>();
    }

    TempTree tree;
    Floor next{"01"};
    std::shared_ptr<Player> next_player;
    std::shared_ptr<Player> old_player;
};

}  // namespace

// The new list is Bow, Sword, Bow with the Sword at index 1 selected. Handing over a Bow must end
// at index 2: stopping at the first match would give index 0, and no match would leave index 1.
TEST_F(WeaponHandover, TheNextPlayerSelectsAWeaponOfTheVeryClassLastMatchWinning) {
    ASSERT_TRUE(next_player);
    next_player->arm(make_weapons<Bow, Sword, Bow>());
    next_player->selected_weapon = next_player->weapon_list[1].get();
    const Weapon* last_bow = next_player->weapon_list[2].get();
    old_player->arm(make_weapons<Bow>());
    next.take_player_properties(old_player);
    EXPECT_EQ(next_player->selected_weapon, last_bow);
}

TEST_F(WeaponHandover, AWeaponOfAnotherOrDerivedClassChangesNothing) {
    ASSERT_TRUE(next_player);
    const Weapon* before = next_player->selected_weapon;
    // The loop holds the functions, not their results, so each pass builds a fresh weapon list for
    // arm.
    for (auto chosen : {make_weapons<SpitBow>, make_weapons<LongBow>}) {
        old_player->arm(chosen());
        next.take_player_properties(old_player);
        EXPECT_EQ(next_player->selected_weapon, before);
    }
}

TEST(WeaponHandoverInPlay, LeavingFloor00WithTheBowStartsFloor01WithItsOwnCountsAndTheBow) {
    GameHarness harness;
    harness.load();
    harness.enter_floor("00");
    auto old = std::dynamic_pointer_cast<Player>(harness.sprites().find_by_type(SpriteType::PLAYER).front());
    ASSERT_TRUE(old);
    old->swap();
    ASSERT_EQ(typeid(*old->selected_weapon), typeid(Bow));
    // Both values differ from the 8 and 0 expected on the next floor, so a count carried over
    // would show.
    old->lifes = 3;
    old->keys = 4;
    harness.enter_floor("01");
    ASSERT_EQ(harness.game().current_floor->name, "01");
    auto fresh = std::dynamic_pointer_cast<Player>(harness.sprites().find_by_type(SpriteType::PLAYER).front());
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(typeid(*fresh->selected_weapon), typeid(Bow));
    EXPECT_EQ(fresh->lifes, 8);
    EXPECT_EQ(fresh->keys, 0);
}
