/*
 * Checks how far and how fast an arrow flies, whom it hits and when it leaves the room. A test
 * arms a creature with a bow and calls its `attack`, which puts the arrow on the tile in front and
 * settles a hit there at once; `walk` then advances the room one frame per call. The arrow is
 * looked up among the room's sprites, and hits are read from the creatures' `lifes`. Where timing
 * counts, `context.delta_t` is set before the shot, because the shot's own frame already runs down
 * the first cooldown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "sprites/arrow.hpp"
#include "sprites/combat_fixture.hpp"
#include "sprites/stone.hpp"
#include "sprites/weapons.hpp"

namespace {

using F = Facing;

class ArrowTest : public CombatTest {
protected:
    // A shooter with a drawn bow, standing in the room.
    std::shared_ptr<TestCreature> archer_at(int x, int y, F facing) {
        auto shooter = creature_with_lives(x, y, 8, SpriteType::PLAYER);
        shooter->facing = facing;
        shooter->arm(make_weapons<Bow>());
        return shooter;
    }

    // The shot, then the rest of that frame's walk, then frames until the
    // arrow is gone; the arrow's column after each frame, -1 once gone.
    std::vector<int> fly(TestCreature& shooter, int delta_t, int frames) {
        // Set before the shot, since `attack` takes the frame time from the context and not as an
        // argument.
        context.delta_t = delta_t;
        shooter.attack(context, SpriteType::ENEMY);
        std::vector<int> columns;
        for (int frame = 0; frame < frames; ++frame) {
            walk(delta_t);
            // Null once the arrow has left the sprites, which is recorded as -1.
            auto arrow = only<Arrow>();
            columns.push_back(arrow ? arrow->position->x() : -1);
        }
        return columns;
    }
};

}  // namespace

TEST_F(ArrowTest, FliesATilePerFiveFramesAtSixtyFramesASecondAndLeavesAfterFourTiles) {
    auto shooter = archer_at(1, 4, F::FACING_RIGHT);
    auto on_fifth_tile = creature_with_lives(6, 4, 3);
    // 21 frames cover the whole flight: 4 + 5 + 5 + 5 frames on columns 2 to 5, then two more to
    // show that the arrow stays gone.
    const std::vector<int> columns = fly(*shooter, 16, 21);
    // The frame of the shot counts the cooldown down once already, so the
    // first tile is left a frame early; then four 16 ms frames reach 50 ms
    // and the fifth steps.
    const std::vector<int> expected = {2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, -1, -1};
    EXPECT_EQ(columns, expected);
    EXPECT_EQ(on_fifth_tile->lifes, 3) << "the fifth tile is out of range";
    // The farthest column is 5 and the archer stands in column 1, so the reach is 5 - 1 = 4 tiles.
    EXPECT_EQ(*std::max_element(columns.begin(), columns.end()) - 1, Weapon::SHOT_RANGE)
        << "the reach a shooter counts on is the arrow's last tile";
}

TEST_F(ArrowTest, TakesFiveFramesPerTileWhenFramesDoNotAddUpEvenly) {
    auto shooter = archer_at(1, 4, F::FACING_RIGHT);
    // 50 - 12 = 38 in the shot's frame, then 26, 14, 2, -10: the next step waits for the sixth frame.
    const std::vector<int> columns = fly(*shooter, 12, 6);
    EXPECT_EQ(columns, (std::vector<int>{2, 2, 2, 2, 2, 3}));
}

TEST_F(ArrowTest, HitsTheEnemyInFrontInTheFrameOfTheShotAndIsNeverDrawn) {
    auto shooter = archer_at(5, 4, F::FACING_UP);
    auto enemy = creature_with_lives(5, 3, 3);
    // No `walk` follows, so the hit and the arrow's removal must both happen inside `attack`.
    shooter->attack(context, SpriteType::ENEMY);
    EXPECT_EQ(enemy->lifes, 2);
    EXPECT_EQ(count<Arrow>(), 0u);
}

TEST_F(ArrowTest, ShotFromTheBorderFacingOutLeavesAtOnceWithoutHarm) {
    // From column 0 facing left, the first tile would be column -1, outside the room.
    auto shooter = archer_at(0, 4, F::FACING_LEFT);
    auto behind = creature_with_lives(1, 4, 3);
    shooter->attack(context, SpriteType::ENEMY);
    EXPECT_EQ(count<Arrow>(), 0u);
    EXPECT_EQ(behind->lifes, 3);
    EXPECT_EQ(shooter->lifes, 8);
}

TEST_F(ArrowTest, FliesThroughAStoneAndHitsTheEnemyBehindIt) {
    auto shooter = archer_at(3, 4, F::FACING_RIGHT);
    auto stone = put<Stone>(4, 4);
    auto enemy = creature_with_lives(5, 4, 3);
    // The arrow moves from the stone's tile to column 5 in the fifth 16 ms frame, so 8 frames are
    // enough.
    fly(*shooter, 16, 8);
    EXPECT_EQ(enemy->lifes, 2);
    EXPECT_TRUE(context.sprites->contains(*stone));
    EXPECT_EQ(count<Arrow>(), 0u);
}

TEST_F(ArrowTest, KeepsTheDamageOfTheMomentItWasShot) {
    auto shooter = archer_at(2, 4, F::FACING_RIGHT);
    Weapon* bow = shooter->selected_weapon;
    auto enemy = creature_with_lives(5, 4, 9);
    context.delta_t = 16;
    shooter->attack(context, SpriteType::ENEMY);
    bow->attack_damage += 1;  // an upgrade collected while the arrow flies
    // The arrow starts on column 3 and reaches the enemy's column 5 in the tenth frame. One damage
    // leaves 9 - 1 = 8 lives; reading the upgraded bow at the hit would leave 7.
    for (int frame = 0; frame < 12; ++frame) walk(16);
    EXPECT_EQ(enemy->lifes, 8);
    EXPECT_EQ(count<Arrow>(), 0u);
}

TEST_F(ArrowTest, HitsEveryCreatureOnTheTileAndLeavesOnce) {
    auto shooter = archer_at(2, 4, F::FACING_DOWN);
    auto enemy = creature_with_lives(2, 6, 3);
    // Shares the enemy's tile. The shot names ENEMY as its target and comes from a PLAYER, yet
    // this creature must lose a life as well.
    auto player = creature_with_lives(2, 6, 8, SpriteType::PLAYER);
    fly(*shooter, 16, 8);
    EXPECT_EQ(enemy->lifes, 2);
    EXPECT_EQ(player->lifes, 7);
    EXPECT_EQ(count<Arrow>(), 0u);
}

TEST_F(ArrowTest, OneThatStepsOntoTheArrowsTileAfterwardsIsNotHit) {
    auto shooter = archer_at(2, 4, F::FACING_RIGHT);
    context.delta_t = 16;
    shooter->attack(context, SpriteType::ENEMY);
    auto late = creature_with_lives(3, 4, 3);  // arrives on the arrow's tile
    // 20 frames outlast the flight, so the arrow has had every chance to hit on its way out.
    for (int frame = 0; frame < 20; ++frame) walk(16);
    EXPECT_EQ(late->lifes, 3);
}

TEST_F(ArrowTest, EachClassShowsItsOwnTileSizedPictureForEachFacing) {
    std::vector<Picture> seen;
    for (Facing facing : ALL_FACINGS) {
        const Arrow arrow(Position(3, 3), facing, 4, 1);
        const SpitArrow spit(Position(3, 3), facing, 4, 1);
        for (const Picture& picture : {arrow.image(), spit.image()}) {
            EXPECT_EQ(picture.width(), Sprite::tile_size);
            EXPECT_EQ(picture.height(), Sprite::tile_size);
            const bool known = std::any_of(seen.begin(), seen.end(), [&](const Picture& p) { return p.is(picture); });
            // Only a picture not met before is added, so a view shared between facings or classes
            // would bring the count below 2 x 4 = 8.
            if (!known) seen.push_back(picture);
        }
    }
    EXPECT_EQ(seen.size(), 8u) << "four views per class, no class borrowing the other's";
}
