#include "game_speed.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/player.hpp"

namespace {

struct Share {
    int percent;
    std::vector<int> wall;
    std::vector<int> game;
};

class SpeedShare : public ::testing::TestWithParam<Share> {};

// Frame by frame the game is given its share of each frame, and what a
// frame cannot hold of a millisecond goes into the next.
TEST_P(SpeedShare, GivesEachFrameItsShareAndCarriesTheRest) {
    GameSpeed speed(GetParam().percent);
    std::vector<int> game;
    for (const int wall : GetParam().wall) game.push_back(speed.game_ms(wall));
    EXPECT_EQ(game, GetParam().game);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedShare,
                         ::testing::Values(Share{100, {0, 16, 17, 250}, {0, 16, 17, 250}},
                                           Share{50, {16, 17, 17, 0, 1, 1}, {8, 8, 9, 0, 0, 1}},
                                           Share{75, {17, 17, 17, 17, 16}, {12, 13, 13, 13, 12}}));

// Over a long run the game's time is exactly its share of wall time.
TEST(GameSpeed, GameTimeAddsUpToItsShareOfWallTime) {
    for (const int percent : {50, 75, 100}) {
        GameSpeed speed(percent);
        long long wall = 0;
        long long game = 0;
        for (int frame = 0; frame < 6000; ++frame) {
            const int length = 16 + frame % 3 % 2;
            wall += length;
            game += speed.game_ms(length);
        }
        EXPECT_EQ(game, wall * percent / 100) << percent << " %";
    }
}

TEST(GameSpeed, OffersHalfThreeQuartersAndFull) {
    for (int percent = 0; percent <= 200; ++percent) {
        EXPECT_EQ(GameSpeed::offered(percent), percent == 50 || percent == 75 || percent == 100) << percent;
    }
}

}  // namespace

// The game played through its frames: the player's step, a timer like every
// other, takes its time over wall clock at the speed chosen.
namespace {

class SlowedStep : public ::testing::TestWithParam<int> {};

// The wall milliseconds between the player's first step and its seventh,
// walking right and left in the first room of floor 00 in frames of 4 ms.
long long six_steps(int percent) {
    Random::seed(14);
    GameHarness harness;
    harness.game().speed = GameSpeed(percent);
    harness.load();
    harness.enter_floor("00");
    harness.step();
    auto at = [&] { return *harness.sprites().of_class<Player>().front()->position; };
    constexpr int FRAME = 4;
    long long wall = 0;
    long long first = -1;
    int steps = 0;
    Position last = at();
    for (int frame = 0; frame < 4000 && steps < 7; ++frame) {
        harness.step({}, {steps % 2 == 0 ? KeyboardKey::D : KeyboardKey::A}, FRAME);
        wall += FRAME;
        if (at() == last) continue;
        last = at();
        if (++steps == 1) first = wall;
    }
    EXPECT_EQ(steps, 7) << "the player did not walk at " << percent << " %";
    return wall - first;
}

TEST_P(SlowedStep, TakesTheWallTimeOfItsShare) {
    const int percent = GetParam();
    const long long full = six_steps(100);
    const long long slowed = six_steps(percent);
    // Six steps of 200 ms of game time; a step ends on a frame, so each may
    // end up to a frame (4 ms) late.
    EXPECT_NEAR(static_cast<double>(full), 6 * Player::_MOVE_COOLDOWN, 6 * 4);
    EXPECT_NEAR(static_cast<double>(slowed), static_cast<double>(full) * 100.0 / percent, 6 * 4) << percent << " %";
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowedStep, ::testing::Values(50, 75));

}  // namespace
