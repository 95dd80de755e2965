#include "telmarch20.hpp"

#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/music_manager.hpp"
#include "base/res.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "installation.hpp"
#include "level_loader.hpp"
#include "platform/console.hpp"
#include "platform/directory.hpp"

namespace {

// True from start until the game ends by itself. When the display goes away
// (the X server quits, the window is killed) the window system's library ends
// the process on its own, with status 1 and its message on standard error
// only; this says so where the game's own messages go.
bool ending_unseen = false;

// The game's name where the desktop shows it: its screensaver hold, and the
// box that tells a Windows player why the game ended.
const std::string TITLE = "Telmarch2 - Vesperhold";

void report_lost_display() {
    if (ending_unseen) std::cout << "Error: lost the connection to the display" << std::endl;
}

}  // namespace

bool Telmarch20::initialize() {
    if (!media::font_facility_available()) {
        report_failure(TITLE, "Error: the TrueType font library (SDL_ttf) is not available");
        return false;
    }
    if (!media::mixer_facility_available()) {
        report_failure(TITLE, "Error: the audio mixer library (SDL_mixer) with Ogg Vorbis is not available");
        return false;
    }
    const std::string program_dir = program_directory();
    const std::optional<std::string> root = res::find_root(program_dir);
    if (!root) {
        report_failure(TITLE, res::missing_root_message(program_dir));
        return false;
    }
    res::set_root(*root);
    // Every picture and the font, whole, before anything opens: a broken
    // file ends the game now rather than in the middle of a floor.
    std::vector<std::string> pictures = check_installation();
    // The window's own title, so the desktop names the game's screensaver hold alike.
    media::name_the_game(TITLE);
    media_.emplace();
    const bool audio_open = media_->open_audio();
    music_ = std::make_unique<MixerMusicStream>(audio_open);
    MusicManager::set_stream(music_.get());
    effects_ = std::make_unique<MixerEffectChannels>(audio_open);
    SoundEffectManager::set_channels(effects_.get());
    // A missing or broken effect file throws: a broken installation, reported by main.
    SoundEffectManager::load_all();
    // 800 x 450 as the desktop sees it: at 200 % on Windows, 1600 x 900 real pixels.
    render_context = std::make_unique<RenderContext>(scaled_for_desktop({800, 450}));
    if (start_fullscreen) render_context->toggle_fullscreen();
    input_ = std::make_unique<SdlInputBackend>();
    clock_ = std::make_unique<PacedFrameClock>(time_);
    game = std::make_unique<Game>(*render_context, *input_, *clock_);
    // Chunks and checksums whole is not yet pixels that decode: each picture
    // is decoded once while the menu waits, before any floor is entered.
    game->check_pictures(std::move(pictures));
    return true;
}

Telmarch20::~Telmarch20() {
    game.reset();
    MusicManager::set_stream(nullptr);
    SoundEffectManager::set_channels(nullptr);
    // The class-wide pictures and fonts outlive the game; they go while the
    // libraries that made them still run.
    Sprite::release_class_pictures();
}

int Telmarch20::main() {
    static const bool watching = std::atexit(report_lost_display) == 0;
    ending_unseen = watching;
    const int status = run_game();
    ending_unseen = false;
    return status;
}

int Telmarch20::run_game() {
    // Whatever ends the game early (a broken installation, no display, a
    // failure in play) ends it with one line that names it and status 1.
    try {
        if (!initialize()) return 1;
        game->game();
        if (game->reached_exit) {
            // The window goes at once; the stair out of the dungeon is heard to its end.
            game.reset();
            render_context.reset();
            effects_->let_ring_out(RING_OUT_MS);
        }
    } catch (const std::exception& failure) {
        report_failure(TITLE, failure.what());
        return 1;
    } catch (...) {
        report_failure(TITLE, "Error: the game stopped on an unknown failure");
        return 1;
    }
    return 0;
}

int run(bool fullscreen) {
    Telmarch20 app;
    app.start_fullscreen = fullscreen;
    return app.main();
}
