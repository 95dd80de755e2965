/*
 * Checks a lit bomb from its fuse to its blast: when it goes off, which tiles and sprites it
 * affects, and what is left behind. `walk` advances the room one frame at a time, and a bomb whose
 * time has run out replaces itself in the room's sprites with an `Explosion`. The blast takes 4
 * lives from creatures within one tile in each direction, so the tests read `lifes` and the sprite
 * list afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/random.hpp"
#include "sprites/bomb.hpp"
#include "sprites/combat_fixture.hpp"
#include "sprites/explosion.hpp"
#include "sprites/player.hpp"
#include "sprites/stone.hpp"

namespace {

class BombTest : public CombatTest {
protected:
    // Lets the fuse burn down in 100 ms frames; the bomb blasts in the 21st.
    void burn_down() {
        // After 20 frames the countdown stands at 2000 - 20 x 100 = 0 and the bomb still lies
        // there; one more frame sets it off.
        for (int frame = 0; frame < 21; ++frame) walk(100);
    }
};

}  // namespace

TEST_F(BombTest, BurnsTwoSecondsThenGivesWayToAnExplosion) {
    auto bomb = put<DetonatingBomb>(4, 4);
    for (int frame = 0; frame < 20; ++frame) {
        walk(100);
        ASSERT_TRUE(context.sprites->contains(*bomb)) << "still burning after frame " << frame;
    }
    walk(100);
    EXPECT_FALSE(context.sprites->contains(*bomb));
    auto explosion = only<Explosion>();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->position, Position(4, 4));
}

TEST_F(BombTest, ShowsItsFirstFrameOnlyInTheFrameItIsLaid) {
    auto bomb = put<DetonatingBomb>(4, 4);
    const auto& frames = DetonatingBomb::sprite_class().frames("burning");
    std::vector<int> shown;
    for (int frame = 0; frame < 6; ++frame) {
        walk(100);
        // Whatever is not the first picture counts as 1, so the list shows only when the first one
        // is on screen.
        shown.push_back(bomb->image().is(frames[0]) ? 0 : 1);
    }
    // 200 ms per frame plus the overshoot of the countdown: three 100 ms frames each.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 1, 0, 0}));
}

TEST_F(BombTest, BlastsTheBlockAroundItIncludingDiagonalsButNotTwoTilesAway) {
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            // A new room for each of the 25 offsets, so no player or explosion from the last round
            // is left in it.
            context = Context();
            auto player = creature_with_lives(6 + dx, 4 + dy, 8, SpriteType::PLAYER);
            auto bomb = put<DetonatingBomb>(6, 4);
            burn_down();
            const bool in_block = std::abs(dx) <= 1 && std::abs(dy) <= 1;
            EXPECT_EQ(player->lifes, in_block ? 4 : 8) << "player at offset " << dx << "," << dy;
            // What a player planning its escape asks the bomb must be what the blast does.
            EXPECT_EQ(bomb->reaches(Position(6 + dx, 4 + dy)), in_block) << "offset " << dx << "," << dy;
        }
    }
}

TEST_F(BombTest, AtTheTopDoorBlastsOnlyTheCellsInsideTheGrid) {
    std::vector<std::shared_ptr<TestCreature>> around;
    for (int x = 4; x <= 8; ++x) {
        for (int y = 0; y <= 2; ++y) around.push_back(creature_with_lives(x, y, 9));
    }
    // On row 0 the block would cover rows -1 to 1. Only rows 0 and 1 exist, so six of the fifteen
    // creatures drop from 9 to 5 lives.
    put<DetonatingBomb>(6, 0);
    EXPECT_NO_THROW(burn_down());
    for (const auto& creature : around) {
        const auto [x, y] = *creature->position;
        const bool in_block = x >= 5 && x <= 7 && y <= 1;
        EXPECT_EQ(creature->lifes, in_block ? 5 : 9) << "creature at " << x << "," << y;
    }
}

TEST_F(BombTest, KillsTheWeakAndWoundsTheStrong) {
    Random::seed(3);
    // Exactly the blast's 4 lives, so it falls to 0 and is removed; the other keeps 5 - 4 = 1.
    auto weak = creature_with_lives(5, 4, 4);
    auto strong = creature_with_lives(7, 4, 5);
    put<DetonatingBomb>(6, 4);
    burn_down();
    EXPECT_FALSE(context.sprites->contains(*weak));
    EXPECT_TRUE(context.sprites->contains(*strong));
    EXPECT_EQ(strong->lifes, 1);
}

TEST_F(BombTest, BreaksBreakableStonesOnlyAndLeavesEverythingElse) {
    auto breakable = put<BreakableStone>(7, 5);  // diagonal
    auto stone = put<Stone>(5, 4);
    auto movable = put<MovableStone>(6, 3);
    auto item = put<StandIn>(SpriteType::ITEM, Position(5, 5));
    auto door = put<StandIn>(SpriteType::DOOR, Position(7, 3));
    // All five sprites lie within one tile of this bomb, so whatever remains was spared for its
    // kind and not its distance.
    put<DetonatingBomb>(6, 4);
    burn_down();
    EXPECT_FALSE(context.sprites->contains(*breakable));
    for (const SpritePtr& kept : std::vector<SpritePtr>{stone, movable, item, door}) {
        EXPECT_TRUE(context.sprites->contains(*kept));
    }
}

TEST_F(BombTest, TwoBombsSideBySideEachKeepTheirOwnFuse) {
    auto first = put<DetonatingBomb>(5, 4);
    for (int frame = 0; frame < 5; ++frame) walk(100);
    auto second = put<DetonatingBomb>(6, 4);
    // With the 5 frames before, the first bomb has now had 21 and has blasted in the last of them.
    for (int frame = 0; frame < 16; ++frame) walk(100);
    ASSERT_FALSE(context.sprites->contains(*first));
    EXPECT_TRUE(context.sprites->contains(*second)) << "the first blast must not set off the second bomb";
    // Untouched by the blast. It slid into the first bomb's slot when that
    // one left the room, so it sat out the blast's frame: 15 frames burnt.
    EXPECT_DOUBLE_EQ(second->cook_time, 500);
    // 500 ms less 5 x 100 is 0, at which the bomb still lies there; the frame after sets it off.
    for (int frame = 0; frame < 5; ++frame) walk(100);
    EXPECT_TRUE(context.sprites->contains(*second));
    walk(100);
    EXPECT_FALSE(context.sprites->contains(*second));
    // The first explosion is six frames old by now and must still be in the room.
    EXPECT_EQ(count<Explosion>(), 2u);
}

TEST_F(BombTest, PlayersBombLiesOnItsTileUncollectedAndHurtsItToo) {
    auto player = creature_at<Player>(4, 4);
    player->bomb_count = 1;
    context.input_events = {InputEvent::BOMB};
    walk(16);
    // Cleared so that the later frames do not ask for another bomb.
    context.input_events = {};
    auto bomb = only<DetonatingBomb>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->position, Position(4, 4));
    EXPECT_DOUBLE_EQ(bomb->cook_time, 2000 - 16) << "its fuse burns from the frame it is laid";
    EXPECT_EQ(player->bomb_count, 0);
    burn_down();
    EXPECT_EQ(count<DetonatingBomb>(), 0u);
    // The player still stands on the bomb's tile, the middle of the block, and goes from 8 lives
    // to 4.
    EXPECT_EQ(player->lifes, 4);
}
