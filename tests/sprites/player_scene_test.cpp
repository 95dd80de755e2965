#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "harness/game_harness.hpp"
#include "sprites/bomb.hpp"
#include "sprites/item.hpp"
#include "sprites/player.hpp"
#include "sprites/stone.hpp"

namespace {

// The entrance hall of floor 00, played with the keyboard. Every frame lasts
// one step's cooldown, so each frame with a held key is one action.
class EntranceHall : public ::testing::Test {
protected:
    void SetUp() override {
        harness.load();
        harness.enter_floor("00");
        harness.step();
    }

    std::shared_ptr<Player> player() { return harness.sprites().of_class<Player>().front(); }

    void walk(const std::vector<std::pair<KeyboardKey, int>>& route) {
        for (auto [key, frames] : route) harness.hold({key}, frames, static_cast<int>(Player::_MOVE_COOLDOWN));
    }

    std::shared_ptr<MovableStone> stone() { return harness.sprites().of_class<MovableStone>().front(); }

    GameHarness harness;
};

}  // namespace

TEST_F(EntranceHall, ThePlayerWalksAroundThePillarsAndPushesTheStoneOutOfTheGap) {
    ASSERT_EQ(*player()->position, Position(1, 7));
    walk({{KeyboardKey::Up, 4}, {KeyboardKey::D, 2}, {KeyboardKey::Down, 1}});
    EXPECT_EQ(*player()->position, Position(3, 4));

    walk({{KeyboardKey::Right, 1}});
    EXPECT_EQ(*stone()->position, Position(5, 4));
    EXPECT_EQ(*player()->position, Position(3, 4));

    walk({{KeyboardKey::Right, 1}});
    EXPECT_EQ(*player()->position, Position(4, 4));
}

TEST_F(EntranceHall, ThePlayerPicksUpTheBombBehindTheWallAndLaysIt) {
    walk({{KeyboardKey::W, 4}, {KeyboardKey::Right, 2}, {KeyboardKey::S, 1}, {KeyboardKey::Right, 4},
          {KeyboardKey::Down, 2}, {KeyboardKey::Right, 1}});
    ASSERT_EQ(*player()->position, Position(6, 6));
    harness.step();  // a pickup is taken in the frame after the step onto it
    EXPECT_EQ(player()->bomb_count, 1);
    EXPECT_TRUE(harness.sprites().of_class<Bomb>().empty());

    harness.step({RawEvent::key_down(KeyboardKey::Q)});  // refused: the step's cooldown still runs
    EXPECT_EQ(player()->bomb_count, 1);
    harness.step({RawEvent::key_down(KeyboardKey::Q)}, {}, static_cast<int>(Player::_MOVE_COOLDOWN));
    EXPECT_EQ(player()->bomb_count, 0);
    const auto lit = harness.sprites().of_class<DetonatingBomb>();
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(*lit.front()->position, Position(6, 6));
}
