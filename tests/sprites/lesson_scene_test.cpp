// Floor 00 played with the keyboard from its start to its stair, one lesson
// a room: walking and pushing, the sword, the bow, a bomb and a key.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <vector>

#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/bomb.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy.hpp"
#include "sprites/player.hpp"
#include "sprites/stone.hpp"

namespace {

struct KeyStep {
    int dx;
    int dy;
    KeyboardKey key;
};
constexpr std::array<KeyStep, 4> kSteps{
    {{0, -1, KeyboardKey::Up}, {1, 0, KeyboardKey::Right}, {0, 1, KeyboardKey::Down}, {-1, 0, KeyboardKey::Left}}};

// Every frame lasts one step's cooldown, so each frame with a held key is one action.
class Lessons : public ::testing::Test {
protected:
    void SetUp() override {
        Random::seed(14);
        harness.load();
        harness.enter_floor("00");
        harness.step();
    }

    const int kFrame = static_cast<int>(Player::_MOVE_COOLDOWN);

    std::shared_ptr<Player> player() {
        auto players = harness.sprites().of_class<Player>();
        return players.empty() ? nullptr : players.front();
    }
    Position at() { return *player()->position; }
    std::string room() { return harness.game().current_room->name; }
    int enemies() { return static_cast<int>(harness.sprites().of_class<Enemy>().size()); }

    void press(KeyboardKey key) { harness.step({RawEvent::key_down(key)}, {}, kFrame); }
    void hold(KeyboardKey key, int frames = 1) { harness.hold({key}, frames, kFrame); }
    void wait(int frames) { harness.hold({}, frames, kFrame); }

    bool free_tile(int x, int y) {
        const bool door = [&] {
            for (const auto& d : harness.sprites().of_class<Door>()) {
                if (d->center() == Position(x, y)) return true;
            }
            return false;
        }();
        if (!door && (x < 1 || x > 11 || y < 1 || y > 7)) return false;
        for (const auto& s : harness.sprites().of_class<Stone>()) {
            if (*s->position == Position(x, y)) return false;
        }
        for (const auto& s : harness.sprites().of_class<BreakableStone>()) {
            if (*s->position == Position(x, y)) return false;
        }
        for (const auto& s : harness.sprites().of_class<MovableStone>()) {
            if (*s->position == Position(x, y)) return false;
        }
        for (const auto& e : harness.sprites().of_class<Enemy>()) {
            if (*e->position == Position(x, y)) return false;
        }
        return true;
    }

    // Walks the shortest way round stones and enemies, one tile a frame.
    void walk_to(Position goal) {
        for (int guard = 0; guard < 60 && at() != goal; ++guard) {
            const Position from = at();
            std::map<std::pair<int, int>, KeyboardKey> first;
            std::queue<std::pair<int, int>> todo;
            todo.push({from.x(), from.y()});
            first[{from.x(), from.y()}] = KeyboardKey::Other;
            while (!todo.empty() && !first.count({goal.x(), goal.y()})) {
                auto [x, y] = todo.front();
                todo.pop();
                for (const KeyStep& s : kSteps) {
                    const std::pair<int, int> n{x + s.dx, y + s.dy};
                    if (n.first < 0 || n.first > 12 || n.second < 0 || n.second > 8) continue;
                    if (first.count(n) || !free_tile(n.first, n.second)) continue;
                    first[n] = first[{x, y}] == KeyboardKey::Other ? s.key : first[{x, y}];
                    todo.push(n);
                }
            }
            ASSERT_TRUE(first.count({goal.x(), goal.y()})) << "no way to " << goal.x() << "," << goal.y();
            hold(first[{goal.x(), goal.y()}]);
        }
        ASSERT_EQ(at(), goal);
    }

    // Steps through the door whose centre is next to the player.
    void leave(KeyboardKey towards, const std::string& next) {
        hold(towards);
        wait(2);
        ASSERT_EQ(room(), next);
    }

    // Stands still and strikes every enemy that comes next to the player.
    void fight_with_the_sword() {
        for (int guard = 0; guard < 300 && enemies() > 0; ++guard) {
            const Position p = at();
            bool struck = false;
            for (const auto& e : harness.sprites().of_class<Enemy>()) {
                for (const KeyStep& s : kSteps) {
                    if (*e->position == Position(p.x() + s.dx, p.y() + s.dy)) {
                        hold(s.key);  // a step into an enemy only turns the player
                        press(KeyboardKey::Space);
                        struck = true;
                        break;
                    }
                }
                if (struck) break;
            }
            if (!struck) wait(1);
        }
    }

    GameHarness harness;
};

}  // namespace

TEST_F(Lessons, TheKeyboardLeadsThroughEveryLessonToTheStair) {
    {
        SCOPED_TRACE("walk and push");
        ASSERT_EQ(room(), "room10");
        ASSERT_EQ(at(), Position(2, 6));
        walk_to(Position(6, 4));
        auto plug = harness.sprites().of_class<MovableStone>().front();
        hold(KeyboardKey::D);  // the push moves the stone, not the player
        EXPECT_EQ(*plug->position, Position(8, 4));
        EXPECT_EQ(at(), Position(6, 4));
        hold(KeyboardKey::Right, 2);
        EXPECT_EQ(*plug->position, Position(9, 4));
        hold(KeyboardKey::Right);  // the pillar behind the gap stops the stone
        EXPECT_EQ(*plug->position, Position(9, 4));
        walk_to(Position(11, 4));
        leave(KeyboardKey::Right, "room11");
    }
    {
        SCOPED_TRACE("the sword");
        ASSERT_EQ(enemies(), 1);
        hold(KeyboardKey::Right);
        fight_with_the_sword();
        EXPECT_EQ(enemies(), 0);
        ASSERT_TRUE(player());
        const int hurt = player()->lifes;
        walk_to(Position(2, 6));  // the heart by the entrance
        wait(1);
        EXPECT_GT(player()->lifes, hurt);
        walk_to(Position(11, 4));
        leave(KeyboardKey::Right, "room12");
    }
    {
        SCOPED_TRACE("the bow");
        ASSERT_EQ(enemies(), 1);
        const Position tower = *harness.sprites().of_class<Enemy>().front()->position;
        for (const KeyStep& s : kSteps) {  // stones all round: no sword reaches the archer
            EXPECT_FALSE(free_tile(tower.x() + s.dx, tower.y() + s.dy)) << s.dx << "," << s.dy;
        }
        walk_to(Position(4, 4));  // before the gap in the wall, four tiles from the archer
        press(KeyboardKey::E);
        ASSERT_EQ(player()->selected_weapon->weapon_type, WeaponType::BOW);
        for (int shot = 0; shot < 20 && enemies() > 0; ++shot) {
            press(KeyboardKey::Space);
            wait(2);
        }
        ASSERT_EQ(enemies(), 0);
        ASSERT_TRUE(player());
        walk_to(Position(11, 4));  // round the tower, whatever the archer dropped
        leave(KeyboardKey::Right, "room13");
    }
    {
        SCOPED_TRACE("a bomb and a key");
        EXPECT_EQ(harness.sprites().of_class<BreakableStone>().size(), 7u);
        walk_to(Position(2, 1));
        wait(1);  // a pickup is taken in the frame after the step onto it
        EXPECT_EQ(player()->bomb_count, 1);
        walk_to(Position(4, 4));
        harness.step({RawEvent::key_down(KeyboardKey::Q)});  // refused: the step's cooldown still runs
        EXPECT_EQ(player()->bomb_count, 1);
        press(KeyboardKey::Q);
        EXPECT_EQ(player()->bomb_count, 0);
        const int lives = player()->lifes;
        ASSERT_EQ(harness.sprites().of_class<DetonatingBomb>().size(), 1u);
        walk_to(Position(1, 4));  // out of the blast
        wait(15);
        EXPECT_EQ(harness.sprites().of_class<BreakableStone>().size(), 4u);
        ASSERT_TRUE(player());
        EXPECT_EQ(player()->lifes, lives);  // stood clear of the blast
        walk_to(Position(10, 7));
        wait(1);
        EXPECT_EQ(player()->keys, 1);
        walk_to(Position(6, 1));
        leave(KeyboardKey::Up, "room03");
    }
    {
        SCOPED_TRACE("the stair");
        walk_to(Position(6, 4));
        wait(2);
        EXPECT_EQ(harness.game().current_floor->name, "01");
    }
}
