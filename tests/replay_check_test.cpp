#include "replay_check.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "game.hpp"
#include "harness/game_harness.hpp"
#include "harness/headless_replay.hpp"
#include "platform/random.hpp"
#include "replay_file.hpp"

namespace {

constexpr std::uint64_t SEED = 20270103;

// A run through the menu into floor 00, walking and striking there, played
// by the harness at `percent` and recorded as the game records.
std::string record_at(int percent) {
    Random::seed(SEED);
    GameHarness harness;
    harness.game().speed = GameSpeed(percent);
    harness.load();
    std::ostringstream file;
    harness.record_to(file, SEED);
    harness.hold({}, 20, 16);
    harness.step({RawEvent::key_down(KeyboardKey::Space)}, {}, 17);
    harness.hold({}, 120, 17);
    harness.hold({KeyboardKey::D}, 45, 17);
    harness.step({RawEvent::key_down(KeyboardKey::Space)}, {KeyboardKey::W}, 16);
    harness.hold({KeyboardKey::W}, 45, 16);
    harness.hold({KeyboardKey::A, KeyboardKey::S}, 30, 17);
    harness.step({RawEvent::key_down(KeyboardKey::Escape)}, {}, 16);
    EXPECT_EQ(harness.game().current_floor->name, "00");
    harness.end_recording();
    return file.str();
}

PlayedBack replay(const replay::Recording& recording) { return play_headless(recording); }

replay::Recording read(const std::string& text) {
    std::istringstream in(text);
    return replay::read(in);
}

class SlowedReplay : public ::testing::TestWithParam<int> {};

// A run played slowed replays as it was played: the file keeps the wall
// clock's frame lengths and the speed, and the replay gives the game the
// same share of each.
TEST_P(SlowedReplay, PlaysTheGameItRecorded) {
    const replay::Recording recording = read(record_at(GetParam()));
    EXPECT_EQ(recording.header.speed, GetParam());
    const PlayedBack played = replay(recording);
    EXPECT_EQ(played.status, 0) << played.line;
    EXPECT_EQ(played.how, "by quitting");
}

// The speed is no note alone: the same frames at another speed play another
// game, which the replay says.
TEST_P(SlowedReplay, GoesAnotherWayAtAnotherSpeed) {
    replay::Recording recording = read(record_at(GetParam()));
    recording.header.speed = GetParam() == 100 ? 50 : 100;
    const PlayedBack played = replay(recording);
    EXPECT_EQ(played.status, 1);
    EXPECT_NE(played.line.find("Replay differs at frame"), std::string::npos) << played.line;
}

INSTANTIATE_TEST_SUITE_P(Speeds, SlowedReplay, ::testing::Values(50, 75, 100));

}  // namespace
