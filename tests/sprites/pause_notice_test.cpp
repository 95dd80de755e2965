#include "sprites/pause_notice.hpp"

#include <gtest/gtest.h>

#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/player.hpp"

// Play holds still while nobody is at the window: minimised, or another
// window has the keyboard. Nothing moves, no time passes, the room is shown
// dimmed with the word for it; the keyboard's return goes on where play was.
namespace {

class WindowLeft : public ::testing::Test {
protected:
    void SetUp() override {
        Random::seed(14);
        harness.load();
        harness.enter_floor("01");
        harness.step();
    }

    std::shared_ptr<Player> player() { return harness.player(); }
    Color middle_of_room() {
        const Picture& screen = harness.render_context->screen;
        return screen.pixel(Sprite::sidebar_width + 6 * Sprite::tile_size + 3, 3);
    }

    GameHarness harness;
};

TEST_F(WindowLeft, PlayHoldsStillUntilTheKeyboardComesBack) {
    const Color shown = middle_of_room();
    const Position start = *player()->position;
    const std::vector<Position> enemies_at = harness.enemy_positions();
    const int lifes = player()->lifes;

    harness.step({RawEvent::window_left()});
    EXPECT_TRUE(harness.game().paused());
    // Keys held and pressed meanwhile, for three seconds: nothing of it counts.
    harness.hold({KeyboardKey::Right}, 90);
    for (int frame = 0; frame < 90; ++frame) harness.step({RawEvent::key_down(KeyboardKey::Space)});
    EXPECT_EQ(*player()->position, start);
    EXPECT_EQ(harness.enemy_positions(), enemies_at);
    EXPECT_EQ(player()->lifes, lifes);
    // The room is dimmed under the notice.
    const Color dimmed = middle_of_room();
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, shown.r + shown.g + shown.b);

    harness.step({RawEvent::window_returned()});
    EXPECT_FALSE(harness.game().paused());
    EXPECT_EQ(middle_of_room(), shown);
    harness.hold({KeyboardKey::Right}, 30);
    EXPECT_NE(*player()->position, start);
}

TEST_F(WindowLeft, TheMenuNeverHoldsStill) {
    harness.enter_floor("main_menu");
    harness.step({RawEvent::window_left()});
    EXPECT_FALSE(harness.game().paused());
    // A floor entered while the window is still left holds still at once.
    harness.enter_floor("00");
    harness.step();
    EXPECT_TRUE(harness.game().paused());
}

}  // namespace
