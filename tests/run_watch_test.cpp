/*
 * Checks how a RunWatch formats times and what it tallies over a run. One test feeds fixed
 * millisecond counts to the static formatter; the other drives the real game through a harness,
 * showing the watch the game after every step. The tallies build on one another, so the order of
 * the scripted events matters.
 */
#include "run_watch.hpp"

#include <gtest/gtest.h>

#include <string>

#include "harness/game_harness.hpp"
#include "sprites/player.hpp"

namespace {

TEST(RunWatch, WritesTimesInMinutesSecondsAndFractions) {
    struct Case {
        long long ms;
        int digits;
        const char* text;
    };
    // Spare digits are cut off, not rounded: 61299 ms at one digit gives 1:01.2. Minutes run past
    // 59 without an hours field.
    for (const Case& c : {Case{0, 3, "0:00.000"}, Case{61234, 3, "1:01.234"}, Case{61299, 1, "1:01.2"},
                          Case{3599999, 1, "59:59.9"}, Case{3600000, 1, "60:00.0"}, Case{999, 2, "0:00.99"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RunWatch::time_text(c.ms, c.digits), c.text);
    }
}

// The real game from the menu: the watch counts only the frames played on
// a floor, the lives the player lost and the death that takes it back to
// the menu.
TEST(RunWatch, CountsPlayOnTheFloorsLivesLostAndDeaths) {
    GameHarness harness;
    harness.load();
    RunWatch watch;
    const auto frame = [&](std::vector<RawEvent> events = {}) {
        harness.step(std::move(events), {}, 16);
        watch.observe(harness.game(), 16);
    };
    for (int i = 0; i < 20; ++i) frame();
    frame({RawEvent::key_down(KeyboardKey::Space)});
    while (harness.game().current_floor->menu) frame();
    EXPECT_LE(watch.play_ms(), 16) << "the menu's frames are no play";
    // The frame that opens the floor may count or not, so later checks measure from this baseline:
    // ten frames of 16 ms add 160.
    const long long started = watch.play_ms();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(watch.play_ms(), started + 160);
    // A window left alone holds play still: no time passes.
    frame({RawEvent::window_left()});
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(watch.play_ms(), started + 160);
    frame({RawEvent::window_returned()});

    auto player = harness.sprites().of_class<Player>().front();
    player->damage(harness.context(), 3);
    frame();
    EXPECT_EQ(watch.lives_lost(), 3);
    player->heal(2);
    frame();
    EXPECT_EQ(watch.lives_lost(), 3) << "healing gives back no lost lives";
    // Read after the healing and before the fatal damage, so the expected total is exactly 3 +
    // left.
    const int left = player->lifes;
    player->damage(harness.context(), left);
    frame();
    ASSERT_TRUE(harness.game().current_floor->menu);
    EXPECT_EQ(watch.deaths(), 1);
    EXPECT_EQ(watch.lives_lost(), 3 + left);
    EXPECT_NE(watch.summary("by quitting")
                  .find("1 room and 1 floor reached, " + std::to_string(3 + left) +
                        " lives lost (1 death), ended by quitting"),
              std::string::npos)
        << watch.summary("by quitting");
    EXPECT_NE(watch.splits().find("floor 00 0:00."), std::string::npos) << watch.splits();
}

}  // namespace
