/*
 * Wires a real Game to the scripted and recording fakes and drives it frame by frame. The
 * constructor sets the resource root and hands the fakes to the static managers before the game is
 * built. Each step puts events, held keys and delta_t in place before update, render and idle time
 * run.
 */
#include "harness/game_harness.hpp"

#include "base/music_manager.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "platform/directory.hpp"
#include "base/res.hpp"

GameHarness::GameHarness(const std::string& resource_root, std::pair<int, int> size, std::unique_ptr<Window> window) {
    res::set_root(resource_root);
    MusicManager::set_stream(&music);
    SoundEffectManager::set_channels(&effects);
    render_context =
        window ? std::make_unique<RenderContext>(size, std::move(window)) : std::make_unique<RenderContext>(size);
    game_ = std::make_unique<Game>(*render_context, input, clock);
}

GameHarness::~GameHarness() {
    // These managers were given the addresses of this harness's own members, which end with it.
    MusicManager::set_stream(nullptr);
    SoundEffectManager::set_channels(nullptr);
    // The window goes with the harness; no sprite class may scale for it later.
    Sprite::viewport.reset();
}

std::string GameHarness::default_resource_root() { return program_directory() + "res"; }

void GameHarness::load() { game_->load(); }

void GameHarness::step(std::vector<RawEvent> events, std::set<KeyboardKey> held, int delta_t) {
    input.events = std::move(events);
    input.held = std::move(held);
    game_->context.delta_t = delta_t;
    // Counted before the update, so effects started in the first step carry frame 1.
    ++effects.frame;
    game_->update();
    game_->render();
    game_->use_idle_time();
}

void GameHarness::hold(std::set<KeyboardKey> held, int frames, int delta_t) {
    for (int i = 0; i < frames; ++i) step({}, held, delta_t);
}

void GameHarness::enter_floor(const std::string& name) { game_->set_floor(name); }
