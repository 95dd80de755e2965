#include "replay_input.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "base/res.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "game.hpp"
#include "harness/fakes.hpp"
#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "render_context.hpp"
#include "state_hash.hpp"

// A run recorded through the game's own input and clock plays back to the
// same game, frame for frame; a changed input plays another.
namespace {

// The real game on the built data, reading its input and frame lengths from
// whatever it is given.
class World {
public:
    World(InputBackend& input, FrameClock& clock) {
        res::set_root(GameHarness::default_resource_root());
        MusicManager::set_stream(&music_);
        SoundEffectManager::set_channels(&effects_);
        render_context_ = std::make_unique<RenderContext>(std::pair{800, 450});
        game = std::make_unique<Game>(*render_context_, input, clock);
        game->load();
    }
    ~World() {
        game.reset();
        MusicManager::set_stream(nullptr);
        SoundEffectManager::set_channels(nullptr);
        Sprite::viewport.reset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // What a frame came to: the game's state, the input the sprites were
    // given, and the length the frame counted down.
    struct Seen {
        std::uint32_t state;
        InputEvents input;
        int delta_t;
        std::string floor;
        bool operator==(const Seen&) const = default;
    };
    Seen step() {
        const int delta_t = game->context.delta_t;
        game->step();
        return {state_hash(*game), game->context.input_events, delta_t, game->current_floor->name};
    }

    std::unique_ptr<Game> game;

private:
    RecordingMusicStream music_;
    RecordingEffectChannels effects_;
    std::unique_ptr<RenderContext> render_context_;
};

// One frame of the player's script: presses, held keys, the gamepad's hat,
// and the length the clock measures at its end.
struct Beat {
    std::vector<RawEvent> events;
    std::set<KeyboardKey> held;
    std::pair<int, int> hat;
    int frames;
    int delta_t;
};

const std::vector<Beat> SCRIPT = {
    {{}, {}, {0, 0}, 20, 16},
    // The menu: a press picks the entry shown first, and the floor opens.
    {{RawEvent::key_down(KeyboardKey::Space)}, {}, {0, 0}, 1, 17},
    {{}, {}, {0, 0}, 150, 17},
    {{}, {KeyboardKey::Right}, {0, 0}, 40, 16},
    {{}, {}, {0, 1}, 30, 17},
    {{RawEvent::key_down(KeyboardKey::E)}, {}, {0, 0}, 1, 250},
    {{RawEvent::key_down(KeyboardKey::Space), RawEvent::button_down(0)}, {KeyboardKey::W}, {-1, 0}, 30, 16},
    {{RawEvent::window_left()}, {KeyboardKey::D}, {0, 0}, 20, 16},
    {{RawEvent::window_returned()}, {KeyboardKey::D, KeyboardKey::S}, {0, 0}, 40, 17},
    {{RawEvent::key_down(KeyboardKey::Escape)}, {}, {0, 0}, 1, 16},
};

constexpr std::uint64_t SEED = 20270103;

struct Recorded {
    std::string file;
    std::vector<World::Seen> seen;
};

Recorded record() {
    ScriptedInput player;
    auto pad = std::make_shared<FakeJoystick>(1, 6, 2);
    player.joysticks = {std::make_shared<FakeJoystick>(0, 2, 0), pad};
    FixedClock player_clock;
    std::ostringstream file;
    replay::Writer writer(file, {replay::FORMAT, "test", "0000000000000000", SEED, 800, 450});
    RecordingClock clock(player_clock);
    RecordingInput input(player, clock, writer);
    Random::seed(SEED);
    World world(input, clock);
    Recorded recorded;
    for (const Beat& beat : SCRIPT) {
        for (int i = 0; i < beat.frames && world.game->running; ++i) {
            player.events = i == 0 ? beat.events : std::vector<RawEvent>{};
            player.held = beat.held;
            pad->hat_state = beat.hat;
            player_clock.next_delta = beat.delta_t;
            recorded.seen.push_back(world.step());
            if (recorded.seen.size() % 60 == 0) writer.check(recorded.seen.back().state);
        }
    }
    writer.end({state_hash(*world.game), "by quitting"});
    recorded.file = file.str();
    return recorded;
}

std::vector<World::Seen> play(const replay::Recording& recording) {
    ReplayInput input(recording, nullptr);
    ReplayClock clock(input, nullptr);
    Random::seed(recording.header.seed);
    World world(input, clock);
    std::vector<World::Seen> seen;
    while (!input.finished() && world.game->running) seen.push_back(world.step());
    return seen;
}

replay::Recording read(const std::string& text) {
    std::istringstream in(text);
    return replay::read(in);
}

TEST(Replay, PlaysTheRecordedGameFrameForFrame) {
    const Recorded recorded = record();
    // The script reaches play: a floor, steps, a pause and the gamepad.
    ASSERT_EQ(recorded.seen.back().floor, "00");
    const std::vector<World::Seen> replayed = play(read(recorded.file));
    ASSERT_EQ(replayed.size(), recorded.seen.size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        ASSERT_EQ(replayed[i], recorded.seen[i]) << "frame " << i + 1;
    }
}

TEST(Replay, HandsTheGameTheGamepadsItFound) {
    const replay::Recording recording = read(record().file);
    EXPECT_EQ(recording.pad_count, 2);
    ReplayInput input(recording, nullptr);
    InputManager manager(input);
    // The first device has no hat: the second is the gamepad, as when recorded.
    ASSERT_TRUE(manager.joystick());
    EXPECT_EQ(manager.joystick()->button_count(), 6);
}

struct Change {
    std::string what;
    std::size_t frame;  // counting from 1
    std::function<void(replay::Frame&)> change;
};

class ChangedReplay : public ::testing::TestWithParam<Change> {};

TEST_P(ChangedReplay, GoesAnotherWayFromTheChangedFrameOn) {
    const Recorded recorded = record();
    replay::Recording recording = read(recorded.file);
    const Change& change = GetParam();
    change.change(recording.frames[change.frame - 1]);
    const std::vector<World::Seen> replayed = play(recording);
    std::size_t first = 0;
    while (first < replayed.size() && first < recorded.seen.size() && replayed[first] == recorded.seen[first]) ++first;
    // Alike up to the frame changed, and not after it.
    EXPECT_GE(first + 1, change.frame);
    EXPECT_LT(first, recorded.seen.size());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ChangedReplay,
    ::testing::Values(Change{"a held key", 230, [](replay::Frame& f) { f.held = replay::bit_of(KeyboardKey::Left); }},
                      Change{"a press dropped", 21, [](replay::Frame& f) { f.events.clear(); }},
                      Change{"a longer frame", 200, [](replay::Frame& f) { f.delta_t += 400; }},
                      Change{"the gamepad's hat", 215, [](replay::Frame& f) { f.pads[1].hat_x = -1; }}),
    [](const auto& case_info) {
        std::string name;
        for (const char c : case_info.param.what) name += c == ' ' || c == '\'' ? '_' : c;
        return name;
    });

}  // namespace
