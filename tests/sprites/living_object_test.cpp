/*
 * Drives a creature through stepping, pushing, weapon swaps, attacks, damage, healing, drops and
 * drawing, and checks what each action changes and what it costs. A typical test places a
 * creature, performs one action through the shared context, lets time pass with tick, then reads
 * position, cooldown, attack phase or picture. The move cooldown links most of these: an accepted
 * action sets it, a running one refuses the next, and the glide and attack pictures are worked out
 * from what is left of it. Table tests that place sprites start each case with a new sprite list,
 * so leftovers from one case cannot block or be counted in the next.
 */
#include <gtest/gtest.h>

#include "sprites/dmgup.hpp"
#include "sprites/door.hpp"
#include "sprites/stone.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "platform/random.hpp"
#include "sprites/creature_fixture.hpp"

using LO = LivingObject;

class LivingObjectTest : public CreatureTest {};

// ---- stepping -------------------------------------------------------------

TEST_F(LivingObjectTest, StepEntersTheNeighbourTileAndGlidesFromTheOldOne) {
    // The tile changes at once, while the 200 ms cooldown covers the glide of the picture towards
    // it. During that time the z index is raised from 1 to 5.
    auto walker = creature_at(5, 5);
    EXPECT_EQ(walker->z_index, 1);
    walker->move(Facing::FACING_RIGHT, context);
    EXPECT_EQ(*walker->position, Position(6, 5));
    EXPECT_EQ(walker->facing, Facing::FACING_RIGHT);
    EXPECT_DOUBLE_EQ(walker->move_cooldown_current, 200);
    EXPECT_TRUE(walker->moving);
    EXPECT_EQ(walker->z_index, 5);
}

// A step that fails still turns the creature and ends its attack pose, but leaves the cooldown at
// 0, so another action can follow straight away.
TEST_F(LivingObjectTest, BlockedStepTurnsAndClearsTheAttackButCostsNothing) {
    struct Case {
        const char* what;
        int x, y;
        Facing facing;
        std::optional<SpriteType> occupant;  // lying on the target tile
    };
    // The first three targets lie inside the room and hold an occupant. From (3, 1) upwards the
    // target is (3, 0), a wall tile with no door, and from (12, 4) to the right it is column 13,
    // one past the last column.
    const Case cases[] = {
        {"stone", 5, 5, Facing::FACING_UP, SpriteType::STATIC},
        {"enemy", 5, 5, Facing::FACING_LEFT, SpriteType::ENEMY},
        {"player", 5, 5, Facing::FACING_DOWN, SpriteType::PLAYER},
        {"plain wall tile", 3, 1, Facing::FACING_UP, std::nullopt},
        {"beyond the grid", 12, 4, Facing::FACING_RIGHT, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.sprites = std::make_shared<Sprites>();
        auto walker = creature_at(c.x, c.y);
        if (c.occupant) {
            try {
                const Position target = neighbour(Position(c.x, c.y), c.facing);
                put<StandIn>(*c.occupant, Position(target.x(), target.y()));
            } catch (const GameError&) {}
        }
        // Set beforehand so that the reset to 0 can be seen; a new creature's phase would prove
        // nothing.
        walker->attack_phase = 2;
        walker->move(c.facing, context);
        EXPECT_EQ(*walker->position, Position(c.x, c.y));
        EXPECT_EQ(walker->facing, c.facing);
        EXPECT_EQ(walker->attack_phase, 0);
        EXPECT_DOUBLE_EQ(walker->move_cooldown_current, 0);
        EXPECT_FALSE(walker->moving);
    }
}

// Sprites of these kinds share a tile with a creature: the step onto (5, 4) succeeds although
// something lies there.
TEST_F(LivingObjectTest, PickupsGhostsAndDoorSpritesDoNotBlock) {
    for (SpriteType kind : {SpriteType::ITEM, SpriteType::GHOST, SpriteType::DOOR}) {
        context.sprites = std::make_shared<Sprites>();
        auto walker = creature_at(5, 5);
        put<StandIn>(kind, Position(5, 4));
        walker->move(Facing::FACING_UP, context);
        EXPECT_EQ(*walker->position, Position(5, 4)) << static_cast<int>(kind);
    }
}

// A push is an action of its own: the stone goes from (5, 4) to (5, 3), the pusher stays at (5,
// 5), and a full 200 ms is charged although moving remains false.
TEST_F(LivingObjectTest, PushMovesTheStoneAndCostsAStepWithoutMoving) {
    auto pusher = creature_at(5, 5);
    auto stone = put<MovableStone>(5, 4);
    pusher->attack_phase = 2;
    pusher->move(Facing::FACING_UP, context);
    EXPECT_EQ(*stone->position, Position(5, 3));
    EXPECT_EQ(*pusher->position, Position(5, 5));
    EXPECT_FALSE(pusher->moving);
    EXPECT_EQ(pusher->attack_phase, 0);
    EXPECT_DOUBLE_EQ(pusher->move_cooldown_current, 200);

    // The push has to be waited out before the second move is accepted. That move then enters the
    // tile the stone has left.
    tick(*pusher, 200);
    pusher->move(Facing::FACING_UP, context);
    EXPECT_EQ(*pusher->position, Position(5, 4));
}

// A stone needs a free tile behind it, and a failed push charges no cooldown, just like a step
// against a wall.
TEST_F(LivingObjectTest, StoneThatCannotMoveBlocksAtNoCost) {
    struct Case {
        const char* what;
        int stone_x, stone_y;
        std::optional<SpriteType> behind;  // lying on the tile beyond the stone
    };
    // An item is enough to stop a stone, although a creature may walk onto one. In the second case
    // the stone at (5, 1) would have to enter (5, 0), which is wall without a door.
    const Case cases[] = {
        {"something behind it", 5, 4, SpriteType::ITEM},
        {"plain wall behind it", 5, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context.sprites = std::make_shared<Sprites>();
        auto pusher = creature_at(c.stone_x, c.stone_y + 1);
        auto stone = put<MovableStone>(c.stone_x, c.stone_y);
        if (c.behind) put<StandIn>(*c.behind, Position(c.stone_x, c.stone_y - 1));
        pusher->move(Facing::FACING_UP, context);
        EXPECT_EQ(*stone->position, Position(c.stone_x, c.stone_y));
        EXPECT_EQ(*pusher->position, Position(c.stone_x, c.stone_y + 1));
        EXPECT_DOUBLE_EQ(pusher->move_cooldown_current, 0);
    }
}

// The centre of the top door is (6, 0), so a stone at (6, 1) may be pushed into the wall row
// there, where a plain wall would have held it.
TEST_F(LivingObjectTest, StoneIsPushedIntoADoorwayOnlyOntoItsCentre) {
    put<Door>("TOP", "room2");
    auto pusher = creature_at(6, 2);
    auto stone = put<MovableStone>(6, 1);
    pusher->move(Facing::FACING_UP, context);
    EXPECT_EQ(*stone->position, Position(6, 0));
}

// Three walkers stand side by side below the wall and step up in turn. The one at x = 6 reaches
// row 0, those at 5 and 7 stay in row 1. The locked flag makes no difference to the step itself.
TEST_F(LivingObjectTest, WallIsEnteredOnlyAtADoorsCentreLockedOrNot) {
    auto door = put<Door>("TOP", "room2", 3);
    door->locked = true;
    for (int x : {5, 6, 7}) {
        auto walker = creature_at(x, 1);
        walker->move(Facing::FACING_UP, context);
        EXPECT_EQ(walker->position->y(), x == 6 ? 0 : 1) << x;
    }
}

// After 150 of 200 ms the second move does nothing at all. Unlike a blocked step it does not even
// turn the creature.
TEST_F(LivingObjectTest, StepIsRefusedWhileTheCooldownRuns) {
    auto walker = creature_at(5, 5);
    walker->move(Facing::FACING_RIGHT, context);
    tick(*walker, 150);
    walker->move(Facing::FACING_UP, context);
    EXPECT_EQ(*walker->position, Position(6, 5));
    EXPECT_EQ(walker->facing, Facing::FACING_RIGHT);
}

// Two ticks of 100 ms bring the cooldown to exactly 0, and that already counts as ready. If one
// more frame were needed, a held direction would pause between tiles.
TEST_F(LivingObjectTest, CreatureMayActInTheFrameItsCooldownRunsOut) {
    auto walker = creature_at(5, 5);
    walker->move(Facing::FACING_RIGHT, context);
    tick(*walker, 100);
    tick(*walker, 100);
    walker->move(Facing::FACING_RIGHT, context);
    EXPECT_EQ(*walker->position, Position(7, 5));
}

TEST_F(LivingObjectTest, OwnCooldownShadowsTheClassValueForStepAndGlide) {
    auto quick = creature_at(5, 5);
    auto plain = creature_at(5, 7);
    // The creature's own value has to be used both as the price of the step and as the divisor of
    // the glide. Dividing the 50 ms left by the class value of 200 would give a quarter tile, 8
    // px, instead of the 16 px expected below.
    quick->own_move_cooldown = 100;
    quick->move(Facing::FACING_RIGHT, context);
    plain->move(Facing::FACING_RIGHT, context);
    EXPECT_DOUBLE_EQ(quick->move_cooldown_current, 100);
    EXPECT_DOUBLE_EQ(plain->move_cooldown_current, 200);
    tick(*quick, 50);
    // Half of its own 100 ms is left: half a tile still to glide.
    EXPECT_EQ(quick->rect()->x, 6 * 32 - 16);
}

// ---- weapon swap ----------------------------------------------------------

TEST_F(LivingObjectTest, SwapCyclesThroughTheWeaponsAndCostsACooldown) {
    auto fighter = creature_at(5, 5);
    fighter->arm(make_weapons<Sword, Bow>());
    fighter->attack_phase = 1;
    fighter->swap();
    // selected_weapon points at a weapon held in weapon_list, so the tests compare addresses.
    EXPECT_EQ(fighter->selected_weapon, fighter->weapon_list[1].get());
    EXPECT_DOUBLE_EQ(fighter->move_cooldown_current, 200);
    EXPECT_EQ(fighter->attack_phase, 1);  // a swap leaves the attack alone

    fighter->swap();  // refused: the cooldown runs
    EXPECT_EQ(fighter->selected_weapon, fighter->weapon_list[1].get());
    // Cleared by hand so that the next swap is accepted; it wraps from index 1 back to index 0.
    fighter->move_cooldown_current = 0;
    fighter->swap();
    EXPECT_EQ(fighter->selected_weapon, fighter->weapon_list[0].get());
}

// With nothing to change to, the swap is no action: the selection stays and no cooldown starts.
TEST_F(LivingObjectTest, SwapWithASingleWeaponCostsNothing) {
    auto fighter = creature_at(5, 5);
    fighter->arm(make_weapons<Sword>());
    fighter->swap();
    EXPECT_EQ(fighter->selected_weapon, fighter->weapon_list[0].get());
    EXPECT_DOUBLE_EQ(fighter->move_cooldown_current, 0);
}

// A swap starts a new 200 ms cooldown. If moving were still set, the drawing would take that as a
// whole tile left to glide and put the creature back on the tile it came from, at x = 5 * 32.
TEST_F(LivingObjectTest, SwapInTheFrameAStepEndsShowsTheCreatureOnItsNewTile) {
    auto fighter = creature_at(5, 5);
    fighter->arm(make_weapons<Sword, Bow>());
    fighter->move(Facing::FACING_RIGHT, context);
    tick(*fighter, 200);
    fighter->swap();
    EXPECT_FALSE(fighter->moving);
    EXPECT_EQ(fighter->rect()->x, 6 * 32);
}

// ---- attacks --------------------------------------------------------------

TEST_F(LivingObjectTest, SwordAttackShowsPhaseOneThenPhaseTwoFromHalfTheCooldown) {
    // No victim is placed: a blow into the air runs through the same phases and costs the same
    // cooldown.
    auto fighter = creature_at(5, 5);
    fighter->arm(make_weapons<Sword>());
    fighter->attack(context, SpriteType::PLAYER);
    EXPECT_EQ(fighter->attack_phase, 1);
    EXPECT_DOUBLE_EQ(fighter->move_cooldown_current, 200);
    tick(*fighter, 100);  // 100 ms left: still the first half
    EXPECT_EQ(fighter->attack_phase, 1);
    // The change needs less than half the cooldown left, so 100 ms still shows phase 1 and 99 ms
    // shows phase 2.
    tick(*fighter, 1);  // 99 ms left
    EXPECT_EQ(fighter->attack_phase, 2);
    tick(*fighter, 99);  // runs out in this update: the phase holds
    EXPECT_EQ(fighter->attack_phase, 2);
    // Any frame other than 0 will do here; it makes the restart of the walking animation visible
    // once the attack is over.
    fighter->animation_i = 3;
    tick(*fighter, 16);  // begins with the cooldown run out
    EXPECT_EQ(fighter->attack_phase, 0);
    EXPECT_EQ(fighter->animation_i, 0);
    EXPECT_DOUBLE_EQ(fighter->animation_cooldown, 200);  // a fresh period, restarted after this frame's count
}

TEST_F(LivingObjectTest, OnlyThePlayersBowSkipsTheAttackFrames) {
    struct Case {
        const char* name;
        // A function that builds the weapons, so the table can stay constant while each fighter
        // gets a list of its own.
        WeaponList (*weapon)();
        int phase;
    };
    // The bow leaves the phase at 0, while the spit bow shows it like the sword does. All three
    // charge the same 200 ms, so the missing pose does not make the bow faster.
    const Case cases[] = {
        {"sword", make_weapons<Sword>, 1}, {"bow", make_weapons<Bow>, 0}, {"spit bow", make_weapons<SpitBow>, 1}};
    for (const Case& c : cases) {
        context.sprites = std::make_shared<Sprites>();
        auto fighter = creature_at(5, 5);
        fighter->arm(c.weapon());
        fighter->attack(context, SpriteType::PLAYER);
        EXPECT_EQ(fighter->attack_phase, c.phase) << c.name;
        EXPECT_DOUBLE_EQ(fighter->move_cooldown_current, 200) << c.name;
        EXPECT_FALSE(fighter->moving);
    }
}

TEST_F(LivingObjectTest, SwordHitsTheCreatureInFrontAndOnlyWhenReady) {
    auto fighter = creature_at(5, 5);
    auto victim = creature_at(5, 4, SpriteType::PLAYER);
    // Eight lives let the victim survive both blows. The sword takes 2, so 6 means one hit landed;
    // a second one would leave 4.
    victim->lifes = victim->max_lifes = 8;
    fighter->arm(make_weapons<Sword>());
    EXPECT_TRUE(fighter->can_attack(context, SpriteType::PLAYER));
    // The tile in front is occupied, but not by the kind asked for, so there is nothing to attack.
    EXPECT_FALSE(fighter->can_attack(context, SpriteType::ENEMY));
    fighter->attack(context, SpriteType::PLAYER);
    fighter->attack(context, SpriteType::PLAYER);  // refused: the cooldown runs
    EXPECT_EQ(victim->lifes, 6);
}

// A target stands in front, so the missing weapon is what makes the answer false.
TEST_F(LivingObjectTest, CreatureWithoutWeaponCannotAttack) {
    auto shielder = creature_at(5, 5);
    creature_at(5, 4, SpriteType::PLAYER);
    EXPECT_FALSE(shielder->can_attack(context, SpriteType::PLAYER));
}

// ---- lives ----------------------------------------------------------------

TEST_F(LivingObjectTest, HealingStopsAtTheMostLivesAndFlashesGreen) {
    struct Case {
        int lifes, heal, expected;
        double flash;
    };
    // The creature has at most 3 lives, so 2 + 2 ends at 3. Healing at full lives still flashes
    // for 300 ms, while healing by 0 shows nothing.
    const Case cases[] = {{1, 1, 2, 300}, {2, 2, 3, 300}, {3, 1, 3, 300}, {2, 0, 2, 0}};
    for (const Case& c : cases) {
        context.sprites = std::make_shared<Sprites>();
        auto patient = creature_at(5, 5);
        patient->lifes = c.lifes;
        patient->heal(c.heal);
        EXPECT_EQ(patient->lifes, c.expected) << c.lifes << "+" << c.heal;
        EXPECT_DOUBLE_EQ(patient->heal_current, c.flash) << c.lifes << "+" << c.heal;
    }
}

// Damage of 0 starts no flash. The creature leaves the sprite list when its lives reach 0, here
// with the step from 1 to 0; the test's own pointer keeps it usable for the last check.
TEST_F(LivingObjectTest, DamageFlashesRedAndKillsAtZeroLives) {
    auto victim = creature_at(5, 5);  // 3 lives
    victim->damage(context, 0);
    EXPECT_EQ(victim->lifes, 3);
    EXPECT_DOUBLE_EQ(victim->damage_current, 0);
    victim->damage(context, 2);
    EXPECT_EQ(victim->lifes, 1);
    EXPECT_DOUBLE_EQ(victim->damage_current, 200);
    EXPECT_TRUE(context.sprites->contains(*victim));
    victim->damage(context, 1);
    EXPECT_FALSE(context.sprites->contains(*victim));
}

// The flashes start at 200 and 300 ms and run independently. The second tick is longer than what
// is left of either, 160 against 50 and 150, so both must stop at 0 and not go negative.
TEST_F(LivingObjectTest, FlashesCountDownToZero) {
    auto victim = creature_at(5, 5);
    victim->damage(context, 1);
    victim->heal(1);
    tick(*victim, 150);
    EXPECT_DOUBLE_EQ(victim->damage_current, 50);
    EXPECT_DOUBLE_EQ(victim->heal_current, 150);
    tick(*victim, 160);
    EXPECT_DOUBLE_EQ(victim->damage_current, 0);
    EXPECT_DOUBLE_EQ(victim->heal_current, 0);
}

TEST_F(LivingObjectTest, FlashesTintACopyAndLeaveTheClassPictureAlone) {
    auto victim = creature_at(5, 5);
    victim->damage(context, 1);
    const Color red = victim->image().pixel(3, 3);
    // Tinting multiplies each channel and divides by 255 in whole numbers: 200 * 50 / 255 gives 39
    // for green and blue, while red keeps its 200.
    EXPECT_EQ(red, (Color{200, 200 * 50 / 255, 200 * 50 / 255, 255}));
    victim->heal(1);
    const Color both = victim->image().pixel(3, 3);
    // Both flashes run now, so the green tint is applied to the red-tinted values: red 200 becomes
    // 117, green stays 39 and blue 39 becomes 18.
    EXPECT_EQ(both, (Color{200 * 150 / 255, 39 * 255 / 255, 39 * 120 / 255, 255}));
    EXPECT_EQ(victim->class_frame().pixel(3, 3), TestCreature::GREY);
    // 300 ms outlasts the red flash and just ends the green one, so the plain grey shows again.
    tick(*victim, 300);
    EXPECT_EQ(victim->image().pixel(3, 3), TestCreature::GREY);
}

// ---- death and drops ------------------------------------------------------

TEST_F(LivingObjectTest, DrawDecidesTheDropForEachDifficulty) {
    struct Band {
        int first, last;
        LO::Drop drop;
    };
    struct Case {
        int heart_chance;
        std::vector<Band> bands;
    };
    // The bands are stacked from 1 upwards: first the heart chance, then 10 numbers for a bomb,
    // then 2 for a power-up, and the rest up to 101 give nothing. With a chance of 30 a draw of 30
    // is a heart, 31 a bomb and 41 a power-up; with 0 the bombs begin at 1.
    const Case cases[] = {
        {30,
         {{1, 30, LO::Drop::HEART},
          {31, 40, LO::Drop::BOMB},
          {41, 42, LO::Drop::POWER_UP},
          {43, 101, LO::Drop::NOTHING}}},
        {0, {{1, 10, LO::Drop::BOMB}, {11, 12, LO::Drop::POWER_UP}, {13, 101, LO::Drop::NOTHING}}},
        {50,
         {{1, 50, LO::Drop::HEART},
          {51, 60, LO::Drop::BOMB},
          {61, 62, LO::Drop::POWER_UP},
          {63, 101, LO::Drop::NOTHING}}},
    };
    for (const Case& c : cases) {
        for (const Band& band : c.bands) {
            for (int r = band.first; r <= band.last; ++r) {
                EXPECT_EQ(LO::drop_for(r, c.heart_chance, 10, 2), band.drop)
                    << "chance " << c.heart_chance << " r " << r;
            }
        }
    }
}

TEST_F(LivingObjectTest, DropPutsThePickupOfTheDrawOnTheCreaturesTileLastInTheList) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        context.sprites = std::make_shared<Sprites>();
        auto dying = creature_at(4, 6);
        // The seed is set twice: once to read the number the generator will give, then again so
        // that drop draws the same one. This holds as long as the first thing drop takes from the
        // generator is a number from 1 to 101.
        Random::seed(seed);
        const int r = Random::uniform_int(1, 101);
        Random::seed(seed);
        dying->drop(context, 30, 10, 2);
        const auto expected = LO::drop_for(r, 30, 10, 2);
        if (expected == LO::Drop::NOTHING) {
            EXPECT_EQ(context.sprites->size(), 1u);
            continue;
        }
        // Calling drop directly does not remove the creature, so it is still at index 0 and the
        // pickup comes after it.
        ASSERT_EQ(context.sprites->size(), 2u);
        const SpritePtr pickup = (*context.sprites)[1];
        EXPECT_EQ(*pickup->position, Position(4, 6));
        // Each line compares in both directions, so a wrong pickup fails as well as a missing one.
        EXPECT_EQ(dynamic_cast<Hpup*>(pickup.get()) != nullptr, expected == LO::Drop::HEART);
        EXPECT_EQ(dynamic_cast<Bomb*>(pickup.get()) != nullptr, expected == LO::Drop::BOMB);
        EXPECT_EQ(dynamic_cast<Dmgup*>(pickup.get()) != nullptr, expected == LO::Drop::POWER_UP);
    }
}

TEST_F(LivingObjectTest, OnlyWeakCreaturesDropWhenTheyDie) {
    LO::_DROP_HEART_CHANCE = 101;  // every draw is a heart
    // The limit lies between these two values: a creature made with 5 lives leaves a heart, one
    // made with 6 leaves nothing.
    for (int lives : {5, 6}) {
        context.sprites = std::make_shared<Sprites>();
        auto dying = put<TestCreature>(SpriteType::ENEMY, lives);
        dying->position = Position(3, 3);
        dying->damage(context, lives);
        EXPECT_FALSE(context.sprites->contains(*dying));
        EXPECT_EQ(context.sprites->of_class<Hpup>().size(), lives < 6 ? 1u : 0u) << lives;
    }
}

// ---- animation and drawing position ---------------------------------------

TEST_F(LivingObjectTest, WalkingFramesCycleWhetherStandingOrWalking) {
    // In ticks of 100 ms a full period takes three: 200 falls to 100, then to 0, and the third
    // tick passes zero and advances the frame. After frame 3 the count returns to 0.
    auto idle = creature_at(5, 5);
    std::vector<int> frames;
    for (int i = 0; i < 13; ++i) {
        tick(*idle, 100);
        frames.push_back(idle->animation_i);
    }
    // A frame advances once its 200 ms have run past zero; the overshoot is dropped.
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}));
}

TEST_F(LivingObjectTest, PictureStandsHalfATileUpAndGlidesFromTheTileLeft) {
    struct Case {
        // The offsets point against the facing, since the picture trails behind the tile the
        // creature already occupies.
        Facing facing;
        int dx, dy;
    };
    // 50 of 200 ms left: a quarter tile (8 px) back towards the tile left.
    const Case cases[] = {{Facing::FACING_UP, 0, 8},
                          {Facing::FACING_RIGHT, -8, 0},
                          {Facing::FACING_DOWN, 0, -8},
                          {Facing::FACING_LEFT, 8, 0}};
    for (const Case& c : cases) {
        context.sprites = std::make_shared<Sprites>();
        auto walker = creature_at(5, 5);
        walker->move(c.facing, context);
        tick(*walker, 150);
        const Position at = *walker->position;
        const Rect r = *walker->rect();
        EXPECT_EQ(r.x, at.x() * 32 + c.dx) << facing_number(c.facing);
        // The picture is 48 px high on a 32 px tile, so it is raised by 16 px to keep its foot on
        // the lower edge of the tile.
        EXPECT_EQ(r.y, at.y() * 32 - 16 + c.dy) << facing_number(c.facing);
        EXPECT_EQ(r.w, 32);
        EXPECT_EQ(r.h, 48);
    }
}

TEST_F(LivingObjectTest, OddTileSizesLiftThePictureByTheLargerHalf) {
    // The sidebar shifts x by 99, and column 2 adds 66. An odd tile of 33 splits into 16 and 17:
    // the picture is 33 + 16 = 49 high but is raised by 17. The bounding box has the same size
    // without the lift.
    Sprite::tile_size = 33;
    Sprite::sidebar_width = 99;
    auto idle = creature_at(2, 3);
    EXPECT_EQ(*idle->rect(), (Rect{99 + 66, 99 - 17, 33, 49}));
    EXPECT_EQ(*idle->bounding_box(), (Rect{99 + 66, 99, 33, 49}));
}
