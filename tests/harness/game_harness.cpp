/*
 * Runs the real game against scripted input, a fixed clock and recording sound fakes, and can
 * write the run as a replay. The constructor sets the resource root and global sound managers
 * before it builds the window and the game. Each step hands over input, updates, draws and uses
 * the idle time, while an active writer notes the input before the update and state hashes after
 * it.
 */
#include "harness/game_harness.hpp"

#include "base/music_manager.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "sprites/enemy.hpp"
#include "sprites/player.hpp"
#include "platform/directory.hpp"
#include "base/res.hpp"
#include "build_info.hpp"
#include "run_watch.hpp"
#include "state_hash.hpp"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstring>
#endif

GameHarness::GameHarness(const std::string& resource_root, std::pair<int, int> size, std::unique_ptr<Window> window) {
    res::set_root(resource_root);
    MusicManager::set_stream(&music);
    SoundEffectManager::set_channels(&effects);
    render_context =
        window ? std::make_unique<RenderContext>(size, std::move(window)) : std::make_unique<RenderContext>(size);
    game_ = std::make_unique<Game>(*render_context, input, clock);
}

GameHarness::~GameHarness() {
    MusicManager::set_stream(nullptr);
    SoundEffectManager::set_channels(nullptr);
    // The window goes with the harness; no sprite class may scale for it later.
    Sprite::viewport.reset();
}

std::string GameHarness::default_resource_root() {
#ifdef __EMSCRIPTEN__
    // A tool built for node is its .js file, and SDL names no folder of it
    // ("/", a page's root); it reads the machine's own files, res/ beside it.
    std::string folder(4096, '\0');
    // clang-format off
    EM_ASM({ stringToUTF8(__dirname + '/', $0, $1); }, folder.data(), static_cast<int>(folder.size()));
    // clang-format on
    folder.resize(std::strlen(folder.c_str()));
    // The buffer was cut at its terminating zero first; otherwise "res" would land after 4096
    // characters.
    return folder + "res";
#else
    return program_directory() + "res";
#endif
}

void GameHarness::load() { game_->load(); }

void GameHarness::step(std::vector<RawEvent> events, std::set<KeyboardKey> held, int delta_t) {
    // The frame is written before the events and held keys are moved into the input, which leaves
    // nothing here to copy.
    if (writer_) {
        replay::Frame frame;
        frame.delta_t = delta_t;
        frame.events = events;
        for (const KeyboardKey key : held) frame.held |= replay::bit_of(key);
        writer_->frame(frame);
    }
    input.events = std::move(events);
    input.held = std::move(held);
    game_->set_frame_length(delta_t);
    ++effects.frame;
    game_->update();
    game_->render();
    game_->use_idle_time();
    if (writer_) {
        recorded_ms_ += delta_t;
        // Checks when the total crosses a whole second: from 992 ms a 16 ms frame reaches 1008,
        // and 1 > 0. A frame spanning several seconds still gives one check.
        if (recorded_ms_ / 1000 > (recorded_ms_ - delta_t) / 1000) writer_->check(state_hash(*game_));
    }
}

void GameHarness::record_to(std::ostream& out, std::uint64_t seed) {
    const std::pair<int, int> size = render_context->window_size;
    // The header fixes window size and speed as they are now, and the pad count follows it.
    writer_ = std::make_unique<replay::Writer>(
        out, replay::Header{replay::FORMAT, build_info::VERSION, replay::data_digest(res::RESOURCE_DIR), seed,
                            size.first, size.second, game_->speed.percent()});
    writer_->pad_count(input.joystick_count());
    recorded_ms_ = 0;
}

void GameHarness::end_recording() {
    // Does nothing without a recording, so a second call is harmless. The destructor does not
    // write this line; the caller must ask for it while the game exists.
    if (writer_) writer_->end({state_hash(*game_), RunWatch::ending(*game_)});
    writer_.reset();
}

void GameHarness::hold(std::set<KeyboardKey> held, int frames, int delta_t) {
    // Each step takes its own copy of the held keys, so they stay down throughout.
    for (int i = 0; i < frames; ++i) step({}, held, delta_t);
}

void GameHarness::enter_floor(const std::string& name) { game_->set_floor(name); }

std::shared_ptr<Player> GameHarness::player() {
    const auto players = sprites().of_class<Player>();
    // Null when the current room has no player.
    return players.empty() ? nullptr : players.front();
}

std::vector<Position> GameHarness::enemy_positions() {
    std::vector<Position> at;
    for (const auto& enemy : sprites().of_class<Enemy>()) at.push_back(*enemy->position);
    return at;
}
