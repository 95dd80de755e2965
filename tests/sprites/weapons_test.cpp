/*
 * Checks how weapons find and hurt targets on the grid. A weapon is given the kind of sprite to
 * look for, a start tile and a facing; get_field() turns these steps into tiles, and find_target()
 * and can_attack() look along them. A sword takes lives directly, while the bows put an arrow into
 * the room that makes its first step within the same attack() call, so a neighbour is hit without
 * any update.
 */
#include <gtest/gtest.h>

#include <optional>

#include "sprites/arrow.hpp"
#include "sprites/combat_fixture.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/player.hpp"
#include "sprites/weapons.hpp"

namespace {

using F = Facing;

// Adds nothing to CombatTest; it gives these tests a suite name of their own.
class WeaponTest : public CombatTest {};

}  // namespace

// The last tiles are column 12 and row 8. From (5, 4), four steps up reach row 0 and a fifth would
// be row -1, which gives nullopt rather than a clamped tile.
TEST(WeaponField, CountsTilesAlongTheFacingAndStopsAtTheGridsEdge) {
    struct Case {
        Position start;
        Facing facing;
        int steps;
        std::optional<Position> expected;
    };
    const Case cases[] = {
        {{5, 4}, F::FACING_UP, 4, Position(5, 0)},     {{5, 4}, F::FACING_UP, 5, std::nullopt},
        {{5, 4}, F::FACING_DOWN, 4, Position(5, 8)},   {{5, 4}, F::FACING_DOWN, 5, std::nullopt},
        {{9, 4}, F::FACING_RIGHT, 3, Position(12, 4)}, {{9, 4}, F::FACING_RIGHT, 4, std::nullopt},
        {{3, 4}, F::FACING_LEFT, 3, Position(0, 4)},   {{3, 4}, F::FACING_LEFT, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Weapon::get_field(c.start, c.facing, c.steps), c.expected)
            << c.start.x() << "," << c.start.y() << " facing " << facing_number(c.facing) << " steps " << c.steps;
    }
}

TEST_F(WeaponTest, SwordHitsOnlyTheAdjacentTile) {
    auto near = creature_with_lives(6, 4, 5);
    auto far = creature_with_lives(4, 2, 5);
    Sword sword;
    sword.attack(context, SpriteType::ENEMY, Position(5, 4), F::FACING_RIGHT);
    // A plain sword takes two lives, 5 - 2 = 3.
    EXPECT_EQ(near->lifes, 3);
    sword.attack(context, SpriteType::ENEMY, Position(4, 4), F::FACING_UP);
    EXPECT_EQ(far->lifes, 5) << "two tiles away is out of the sword's reach";
}

TEST_F(WeaponTest, SwordSwungAtTheEdgeFacingOutDoesNothing) {
    auto beside = creature_with_lives(11, 4, 5);
    Sword sword;
    // The tile ahead would be (13, 4), so there is no field to hit. The creature at (11, 4) stands
    // behind the swing and must keep its lives.
    EXPECT_NO_THROW(sword.attack(context, SpriteType::ENEMY, Position(12, 4), F::FACING_RIGHT));
    EXPECT_FALSE(sword.can_attack(context, SpriteType::ENEMY, Position(12, 4), F::FACING_RIGHT));
    EXPECT_EQ(beside->lifes, 5);
}

TEST_F(WeaponTest, TheNearestTargetWinsAndNothingOnTheWayBlocks) {
    // The farther one is created first, so taking the first match in the room's order would give
    // the wrong target.
    auto farther = creature_at(9, 4);
    auto nearer = creature_at(8, 4);
    put<StandIn>(SpriteType::STATIC, Position(6, 4));
    creature_at(7, 4, SpriteType::PLAYER);  // not the kind looked for
    Bow bow;
    EXPECT_EQ(bow.find_target(context, SpriteType::ENEMY, Position(5, 4), F::FACING_RIGHT), nearer);
    EXPECT_TRUE(bow.can_attack(context, SpriteType::ENEMY, Position(5, 4), F::FACING_RIGHT));
    // From (3, 4) the fourth tile is (7, 4), which holds only a player; the nearest enemy is on
    // the fifth.
    EXPECT_FALSE(bow.can_attack(context, SpriteType::ENEMY, Position(3, 4), F::FACING_RIGHT))
        << "the bow looks four tiles ahead, not five";
    (void)farther;
}

TEST_F(WeaponTest, OnOneTileTheLowestLayerThenTheEarlierInTheRoomWins) {
    auto first = creature_at(6, 4);
    auto second = creature_at(6, 4);
    Sword sword;
    EXPECT_EQ(sword.find_target(context, SpriteType::ENEMY, Position(5, 4), F::FACING_RIGHT), first);
    // With equal layers the earlier creature wins; one layer lower is enough to put the later one
    // ahead.
    second->z_index = first->z_index - 1;
    EXPECT_EQ(sword.find_target(context, SpriteType::ENEMY, Position(5, 4), F::FACING_RIGHT), second);
}

TEST_F(WeaponTest, BowShootsAnArrowThatTakesItsFirstStepAtOnce) {
    Bow bow;
    bow.attack(context, SpriteType::ENEMY, Position(5, 4), F::FACING_DOWN);
    auto arrow = only<Arrow>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->position, Position(5, 5));
    EXPECT_EQ(arrow->facing, F::FACING_DOWN);
    // The bow reaches four tiles and the first step has used one, so three are left.
    EXPECT_EQ(arrow->range, 3);
    EXPECT_EQ(arrow->damage, 1);
    EXPECT_GT(arrow->movement_cooldown, 0);
}

TEST_F(WeaponTest, SpitBowIsNoBowButShootsSpit) {
    SpitBow spit_bow;
    const Weapon& weapon = spit_bow;
    EXPECT_EQ(dynamic_cast<const Bow*>(&weapon), nullptr);
    // Code that asks for weapon_type sees a bow, while code that casts to Bow does not.
    EXPECT_EQ(spit_bow.weapon_type, WeaponType::BOW);
    EXPECT_EQ(spit_bow.attack_range, 4);
    spit_bow.attack(context, SpriteType::PLAYER, Position(5, 4), F::FACING_LEFT);
    EXPECT_EQ(context.sprites->of_class<SpitArrow>().size(), 1u);
}

TEST_F(WeaponTest, ArchersSpitHurtsAnotherEnemyInItsLine) {
    auto other_enemy = creature_with_lives(4, 4, 3);
    SpitBow spit_bow;
    spit_bow.attack(context, SpriteType::PLAYER, Position(5, 4), F::FACING_LEFT);
    // The shot was meant for a player, but its first step lands on (4, 4) and takes a life from
    // the enemy there. The arrow is used up by that hit.
    EXPECT_EQ(other_enemy->lifes, 2);
    EXPECT_EQ(count<SpitArrow>(), 0u);
}

TEST_F(WeaponTest, TwoDamageUpgradesMakeTheSwordHitForFourAndTheBowShootForThree) {
    auto player = creature_at<Player>(4, 4);  // faces down
    put<Dmgup>(4, 4);
    put<Dmgup>(4, 4);
    context.delta_t = 16;
    // Both upgrades lie on the player's own tile, so this single update collects the two of them.
    player->update(context);
    ASSERT_EQ(player->dmg_ups, 2);
    auto enemy = creature_with_lives(4, 5, 9);
    player->attack(context, SpriteType::ENEMY);
    // The sword's two plus two upgrades take four, 9 - 4 = 5; the bow's one plus two then take
    // three, 5 - 3 = 2.
    EXPECT_EQ(enemy->lifes, 5);
    // The sword's attack may leave a cooldown running; clearing it keeps that from holding back
    // the bow.
    player->move_cooldown_current = 0;
    player->selected_weapon = player->weapon_list[1].get();
    player->attack(context, SpriteType::ENEMY);
    EXPECT_EQ(enemy->lifes, 2);
}
