/*
 * Checks how the player turns input events into actions, collects pickups, lays bombs, dies and is
 * drawn. Most tests place a player on a tile, send it whole frames of events and read its
 * counters, weapons and position afterwards. Within a frame the cooldown is counted down before
 * the actions are tried, and pickups are taken from the tile the player stood on before it
 * stepped. Weapons are addressed by their place in the list, sword at 0 and bow at 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "sprites/bomb.hpp"
#include "sprites/creature_fixture.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/key.hpp"
#include "sprites/player.hpp"
#include "sprites/spdup.hpp"

class PlayerTest : public CreatureTest {
protected:
    // The player is placed in the context's current sprite list, so a test that replaces the list
    // has to do so before calling this.
    std::shared_ptr<Player> player_at(int x, int y) { return creature_at<Player>(x, y); }

    // One whole frame of the player with these events.
    void frame(Player& player, InputEvents events, int delta_t = 16) {
        // Events and frame time go into the shared context before the update, which reads them
        // from there. Only the player is updated; other sprites in the list stand still.
        context.input_events = std::move(events);
        context.delta_t = delta_t;
        player.update(context);
    }
};

TEST_F(PlayerTest, StartsWithEightLivesFacingDownSwordInHand) {
    auto player = player_at(6, 4);
    EXPECT_EQ(player->lifes, 8);
    EXPECT_EQ(player->max_lifes, 8);
    EXPECT_EQ(player->facing, Facing::FACING_DOWN);
    // The order matters beyond this test: the others pick the sword as index 0 and the bow as
    // index 1.
    ASSERT_EQ(player->weapon_list.size(), 2u);
    EXPECT_TRUE(dynamic_cast<Sword*>(player->weapon_list[0].get()));
    EXPECT_TRUE(dynamic_cast<Bow*>(player->weapon_list[1].get()));
    EXPECT_EQ(player->selected_weapon, player->weapon_list[0].get());
    EXPECT_EQ(player->keys + player->boss_keys + player->dmg_ups + player->spd_ups + player->bomb_count, 0);
    EXPECT_EQ(player->sprite_type(), SpriteType::PLAYER);
}

TEST_F(PlayerTest, EachInputEventBecomesItsAction) {
    struct Case {
        InputEvent event;
        Position at;
        Facing facing;
        bool bow_selected;
        int attack_phase;
        int bombs;
    };
    // Each player starts at (6, 4), facing down, with one bomb, so every row shows what its event
    // changes and what it leaves alone. The bomb event alone spends the bomb, and QUIT has no
    // effect on the player.
    const Case cases[] = {
        {InputEvent::MOVE_UP, {6, 3}, Facing::FACING_UP, false, 0, 1},
        {InputEvent::MOVE_DOWN, {6, 5}, Facing::FACING_DOWN, false, 0, 1},
        {InputEvent::MOVE_LEFT, {5, 4}, Facing::FACING_LEFT, false, 0, 1},
        {InputEvent::MOVE_RIGHT, {7, 4}, Facing::FACING_RIGHT, false, 0, 1},
        {InputEvent::SWAP, {6, 4}, Facing::FACING_DOWN, true, 0, 1},
        {InputEvent::ATTACK, {6, 4}, Facing::FACING_DOWN, false, 1, 1},
        {InputEvent::BOMB, {6, 4}, Facing::FACING_DOWN, false, 0, 0},
        {InputEvent::QUIT, {6, 4}, Facing::FACING_DOWN, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.event));
        context.sprites = std::make_shared<Sprites>();
        auto player = player_at(6, 4);
        player->bomb_count = 1;
        frame(*player, {c.event});
        EXPECT_EQ(*player->position, c.at);
        EXPECT_EQ(player->facing, c.facing);
        EXPECT_EQ(player->selected_weapon == player->weapon_list[1].get(), c.bow_selected);
        EXPECT_EQ(player->attack_phase, c.attack_phase);
        EXPECT_EQ(player->bomb_count, c.bombs);
    }
}

TEST_F(PlayerTest, OnceAnActionStartsTheCooldownTheFramesOtherActionsAreRefused) {
    auto player = player_at(6, 4);
    frame(*player, {InputEvent::MOVE_UP, InputEvent::SWAP, InputEvent::ATTACK});
    // The three results are added as 0 or 1, so the sum says that exactly one action happened
    // without fixing which of them goes first.
    const bool stepped = *player->position == Position(6, 3);
    const bool swapped = player->selected_weapon == player->weapon_list[1].get();
    const bool attacked = player->attack_phase == 1;
    EXPECT_EQ(stepped + swapped + attacked, 1);
}

TEST_F(PlayerTest, BlockedStepStillLetsTheSameFramesAttackThrough) {
    // A step against the wall costs nothing, so the attack in the same frame finds the player
    // ready. The 200 ms seen at the end come from the attack, and they are still whole because the
    // countdown ran before it.
    auto player = player_at(6, 1);  // the wall above has no door
    frame(*player, {InputEvent::MOVE_UP, InputEvent::ATTACK});
    EXPECT_EQ(*player->position, Position(6, 1));
    EXPECT_EQ(player->attack_phase, 1);
    EXPECT_DOUBLE_EQ(player->move_cooldown_current, 200);
}

TEST_F(PlayerTest, HeldDirectionWalksOnWithoutPause) {
    auto player = player_at(1, 4);
    // 40 frames of 40 ms: a new step every fifth frame, in the frame the last one ends.
    for (int i = 0; i < 40; ++i) frame(*player, {InputEvent::MOVE_RIGHT}, 40);
    // Steps fall in frames 1, 6, 11 and so on up to 36, eight in all, which leads from column 1 to
    // column 9. One idle frame between steps would leave the player short of that.
    EXPECT_EQ(*player->position, Position(9, 4));
}

TEST_F(PlayerTest, PressInTheFrameTheStepEndsIsTakenWhileADirectionIsHeld) {
    struct Case {
        InputEvent press;
        Position after;  // a bomb costs no cooldown, so the walk goes on
        bool bow_selected;
        int attack_phase;
        std::size_t lit_bombs;
    };
    // Attack and swap go before the held direction and start the cooldown, so the player stays at
    // (2, 4). The bomb starts none, and the same frame still takes the step to (3, 4).
    const Case cases[] = {
        {InputEvent::ATTACK, {2, 4}, false, 1, 0},
        {InputEvent::SWAP, {2, 4}, true, 0, 0},
        {InputEvent::BOMB, {3, 4}, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.press));
        context.sprites = std::make_shared<Sprites>();
        auto player = player_at(1, 4);
        player->bomb_count = 1;
        // Right held, 40 ms frames: a step in the first frame, ready again in the sixth.
        for (int i = 0; i < 5; ++i) frame(*player, {InputEvent::MOVE_RIGHT}, 40);
        ASSERT_EQ(*player->position, Position(2, 4));
        // After five frames 40 ms are left. This frame uses them up first, so the player is ready
        // when the press is looked at.
        frame(*player, {InputEvent::MOVE_RIGHT, c.press}, 40);
        EXPECT_EQ(*player->position, c.after);
        EXPECT_EQ(player->selected_weapon == player->weapon_list[1].get(), c.bow_selected);
        EXPECT_EQ(player->attack_phase, c.attack_phase);
        const auto lit = context.sprites->of_class<DetonatingBomb>();
        ASSERT_EQ(lit.size(), c.lit_bombs);
        if (!lit.empty()) {
            // The bomb lies on the tile the player has just left, which shows that it was laid
            // before the step.
            EXPECT_EQ(*lit.front()->position, Position(2, 4));
        }
    }
}

// ---- pickups ----------------------------------------------------------------

TEST_F(PlayerTest, EveryPickupOnTheTileIsCollectedInOneFrame) {
    auto player = player_at(4, 4);
    put<Key>(4, 4);
    put<Hpup>(4, 4);
    put<BossKey>(4, 4);
    put<Dmgup>(4, 4);
    put<Spdup>(4, 4);
    put<Bomb>(4, 4);
    auto elsewhere = put<Key>(4, 5);
    // Below the maximum of 8, so the heart's one life can be counted.
    player->lifes = 5;
    frame(*player, {});
    EXPECT_EQ(player->keys, 1);
    EXPECT_EQ(player->boss_keys, 1);
    EXPECT_EQ(player->lifes, 6);
    EXPECT_EQ(player->dmg_ups, 1);
    EXPECT_EQ(player->spd_ups, 1);
    EXPECT_EQ(player->bomb_count, 1);
    EXPECT_EQ(context.sprites->size(), 2u);  // the player and the key next door
    EXPECT_TRUE(context.sprites->contains(*elsewhere));
}

// The kind ITEM alone is not enough to be collected: this sprite has the kind but is none of the
// pickup classes, so it stays although the player stands on it.
TEST_F(PlayerTest, ThingsOfKindItemThatAreNoPickupStayWhereTheyLie) {
    auto player = player_at(4, 4);
    auto lit_bomb = put<StandIn>(SpriteType::ITEM, Position(4, 4));
    frame(*player, {});
    EXPECT_TRUE(context.sprites->contains(*lit_bomb));
}

TEST_F(PlayerTest, PickupOnTheTileJustEnteredIsTakenTheNextFrame) {
    auto player = player_at(4, 4);
    put<Key>(5, 4);
    // The pickup check in this frame still looks at (4, 4); the step to (5, 4) comes after it. The
    // next frame takes the key even though the step's cooldown is running.
    frame(*player, {InputEvent::MOVE_RIGHT});
    EXPECT_EQ(player->keys, 0);
    frame(*player, {});
    EXPECT_EQ(player->keys, 1);
}

// A heart is not saved for later: it disappears and flashes even when there is nothing to heal.
TEST_F(PlayerTest, HeartAtFullLivesIsUsedUpAndFlashes) {
    auto player = player_at(4, 4);
    auto heart = put<Hpup>(4, 4);
    frame(*player, {});
    EXPECT_EQ(player->lifes, 8);
    EXPECT_FALSE(context.sprites->contains(*heart));
    EXPECT_GT(player->heal_current, 0);
}

TEST_F(PlayerTest, HeartHealsByTheClassWideHealOfTheMomentOfPickup) {
    auto player = player_at(4, 4);
    player->lifes = 3;
    put<Hpup>(4, 4);  // made before the difficulty was chosen
    // Changed after the heart was made, yet it counts: 3 + 2 = 5. The heart must therefore read
    // the value when it is picked up and not store it when created.
    Hpup::_HEAL = 2;
    frame(*player, {});
    EXPECT_EQ(player->lifes, 5);
}

TEST_F(PlayerTest, DamageUpStrengthensBothWeapons) {
    auto player = player_at(4, 4);
    put<Dmgup>(4, 4);
    frame(*player, {});
    // The sword rises from 2 to 3, and the bow gains as well although it is not in hand.
    EXPECT_EQ(player->weapon_list[0]->attack_damage, 3);
    EXPECT_EQ(player->weapon_list[1]->attack_damage, 2);
}

TEST_F(PlayerTest, SpeedUpsShortenThisPlayersStepsByATenthEach) {
    auto player = player_at(4, 4);
    auto other = player_at(8, 6);
    for (int i = 0; i < 3; ++i) put<Spdup>(4, 4);
    frame(*player, {});
    EXPECT_EQ(player->spd_ups, 3);
    // Three tenths are taken off one after another: 200, 180, 162, 145.8. The other player and the
    // class value stay at 200, so the gain belongs to this player alone.
    EXPECT_NEAR(player->move_cooldown(), 145.8, 1e-9);
    EXPECT_DOUBLE_EQ(other->move_cooldown(), 200);
    EXPECT_DOUBLE_EQ(Player::_MOVE_COOLDOWN, 200);

    frame(*player, {InputEvent::MOVE_RIGHT});
    EXPECT_NEAR(player->move_cooldown_current, 145.8, 1e-9);
    // The glide follows the shorter step: with 72.9 ms of 145.8 left, half a tile.
    frame(*player, {}, static_cast<int>(std::lround(145.8 - 72.9)));
    // The frame time is rounded to 73 ms, which leaves 72.8 of 145.8 ms. That is not quite half a
    // tile, hence the tolerance of one pixel.
    EXPECT_NEAR(player->rect()->x, 5 * 32 - 16, 1);
}

// ---- bombs ------------------------------------------------------------------

TEST_F(PlayerTest, BombNeedsABombAndNoRunningCooldownAndStartsNone) {
    auto player = player_at(4, 4);
    // Without a bomb the call does nothing, and the count must not drop below 0.
    player->bomb(context);
    EXPECT_EQ(player->bomb_count, 0);
    EXPECT_TRUE(context.sprites->of_class<DetonatingBomb>().empty());

    player->bomb_count = 3;
    frame(*player, {InputEvent::BOMB});
    frame(*player, {InputEvent::BOMB});  // two presses, two bombs: laying one costs no cooldown
    EXPECT_EQ(player->bomb_count, 1);
    EXPECT_DOUBLE_EQ(player->move_cooldown_current, 0);
    EXPECT_EQ(player->facing, Facing::FACING_DOWN);
    const auto lit = context.sprites->of_class<DetonatingBomb>();
    ASSERT_EQ(lit.size(), 2u);  // both still lie there: the player never collects its own lit bombs
    for (const auto& bomb : lit) EXPECT_EQ(*bomb->position, Position(4, 4));

    // The step starts a cooldown, so the bomb that follows is refused and the count stays at 1.
    player->move(Facing::FACING_RIGHT, context);
    player->bomb(context);
    EXPECT_EQ(player->bomb_count, 1);
}

// ---- death ------------------------------------------------------------------

TEST_F(PlayerTest, DeathLosesTheGameAndDropsNothing) {
    // Every draw would now be a heart, so an empty list afterwards shows that the player's death
    // made no draw count.
    LivingObject::_DROP_HEART_CHANCE = 101;
    auto player = player_at(4, 4);
    player->damage(context, 8);
    EXPECT_TRUE(context.lost);
    EXPECT_TRUE(context.sprites->empty());
}

// ---- pictures ---------------------------------------------------------------

TEST_F(PlayerTest, FrameComesFromTheSheetOfWeaponActionAndFacing) {
    struct Case {
        bool bow;
        Facing facing;
        int attack_phase;
        int width;
    };
    // The picture is 48 px wide only for a sword swing to the left or right. A swing downwards and
    // all bow pictures keep the 32 px of a tile, even when an attack phase is set.
    const Case cases[] = {
        {false, Facing::FACING_DOWN, 0, 32},  {false, Facing::FACING_DOWN, 2, 32}, {false, Facing::FACING_LEFT, 1, 48},
        {false, Facing::FACING_RIGHT, 2, 48}, {true, Facing::FACING_LEFT, 0, 32},  {true, Facing::FACING_RIGHT, 1, 32},
    };
    auto player = player_at(4, 4);
    for (const Case& c : cases) {
        player->selected_weapon = player->weapon_list[c.bow ? 1 : 0].get();
        player->facing = c.facing;
        player->attack_phase = c.attack_phase;
        const Picture shown = player->image();
        EXPECT_EQ(shown.width(), c.width) << c.bow << facing_number(c.facing) << c.attack_phase;
        EXPECT_EQ(shown.height(), 48);
    }
}

// The side swing is 16 px wider than a tile. To the left it has to start 16 px earlier, so that
// the extra width lies on the side of the blow; to the right it simply reaches past the tile and x
// stays the same.
TEST_F(PlayerTest, LeftSwingIsDrawnHalfATileFurtherLeft) {
    auto player = player_at(4, 4);
    player->facing = Facing::FACING_LEFT;
    const Rect standing = *player->rect();
    player->attack(context, SpriteType::ENEMY);
    EXPECT_EQ(player->rect()->x, standing.x - 16);
    EXPECT_EQ(player->rect()->y, standing.y);

    player->facing = Facing::FACING_RIGHT;
    EXPECT_EQ(player->rect()->x, standing.x);
}

TEST_F(PlayerTest, BowShotShowsNoSwingAndNoShift) {
    auto player = player_at(4, 4);
    frame(*player, {InputEvent::SWAP});
    // The swap has started a cooldown that would refuse the shot. With the attack refused, the
    // checks below would pass without testing anything.
    player->move_cooldown_current = 0;
    player->facing = Facing::FACING_LEFT;
    const Rect standing = *player->rect();
    player->attack(context, SpriteType::ENEMY);
    EXPECT_EQ(player->attack_phase, 0);
    EXPECT_EQ(*player->rect(), standing);
}

TEST_F(PlayerTest, FlashTintsLeaveTheSheetsUntouched) {
    auto player = player_at(4, 4);
    // Copied before the flashes start, so a change to the sheet itself could not alter the
    // reference as well.
    const Picture frame_before = player->image().copy();
    player->damage(context, 1);
    player->heal(1);
    const Picture tinted = player->image();
    // Read straight from the class's sheet: the first frame of the sword walk facing down, which
    // is what a new player shows.
    const Picture after = Player::sprite_class().frames("sword/walk/down").at(0);
    bool tint_seen = false;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            ASSERT_EQ(after.pixel(x, y), frame_before.pixel(x, y)) << x << "," << y;
            if (tinted.pixel(x, y) != frame_before.pixel(x, y)) tint_seen = true;
        }
    }
    // Without this the test would also pass if the flashes drew no tint at all.
    EXPECT_TRUE(tint_seen);
}
