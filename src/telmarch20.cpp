#include "telmarch20.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/music_manager.hpp"
#include "base/res.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "build_info.hpp"
#include "edit_mode.hpp"
#include "installation.hpp"
#include "level/check.hpp"
#include "level/room_model.hpp"
#include "level_loader.hpp"
#include "platform/console.hpp"
#include "platform/directory.hpp"
#include "platform/file_check.hpp"
#include "platform/random.hpp"
#include "replay_check.hpp"
#include "platform/utf8_path.hpp"
#include "sprites/flash_style.hpp"
#include "sprites/sidebar.hpp"
#include "state_hash.hpp"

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
    if (!dungeon_dir.empty() && !use_dungeon()) return false;
    if (!prepare_run(*root)) return false;
    // Every picture and the font, whole, before anything opens: a broken
    // file ends the game now rather than in the middle of a floor.
    std::vector<std::string> pictures = check_installation();
    // The window's own title, so the desktop names the game's screensaver hold alike.
    media::name_the_game(TITLE);
    if (fast) media::draw_in_memory();
    media_.emplace();
    // A replay played at speed is not heard: its music would race.
    const bool audio_open = !fast && media_->open_audio();
    music_ = std::make_unique<MixerMusicStream>(audio_open);
    MusicManager::set_stream(music_.get());
    effects_ = std::make_unique<MixerEffectChannels>(audio_open);
    SoundEffectManager::set_channels(effects_.get());
    // A missing or broken effect file throws: a broken installation, reported by main.
    SoundEffectManager::load_all();
    // 800 x 450 as the desktop sees it: at 200 % on Windows, 1600 x 900 real
    // pixels; a replay opens the window the run began in.
    const std::pair<int, int> size =
        recording_ ? std::pair{recording_->header.width, recording_->header.height} : scaled_for_desktop({800, 450});
    render_context = std::make_unique<RenderContext>(size);
    if (start_fullscreen) render_context->toggle_fullscreen();
    input_ = std::make_unique<SdlInputBackend>(keys);
    clock_ = std::make_unique<PacedFrameClock>(time_);
    InputBackend* input = input_.get();
    FrameClock* clock = clock_.get();
    if (recording_) {
        // The same chance as the recorded run, from its first draw on.
        Random::seed(recording_->header.seed);
        replay_input_ = std::make_unique<ReplayInput>(*recording_, input_.get());
        replay_clock_ = std::make_unique<ReplayClock>(*replay_input_, fast ? nullptr : clock_.get());
        input = replay_input_.get();
        clock = replay_clock_.get();
    } else if (record_file_) {
        Random::seed(seed_);
        writer_ = std::make_unique<replay::Writer>(
            *record_file_,
            replay::Header{replay::FORMAT, build_info::VERSION, data_digest_, seed_, size.first, size.second, speed});
        recording_clock_ = std::make_unique<RecordingClock>(*clock_);
        recording_input_ = std::make_unique<RecordingInput>(*input_, *recording_clock_, *writer_);
        input = recording_input_.get();
        clock = recording_clock_.get();
    }
    game = std::make_unique<Game>(*render_context, *input, *clock);
    // A replay plays at the speed of its recording (play_back).
    game->speed = GameSpeed(speed);
    FlashStyle::_CALM = calm_flashes;
    // Chunks and checksums whole is not yet pixels that decode: each picture
    // is decoded once while the menu waits, before any floor is entered.
    // The notice of no sound comes once every picture has decoded: a broken
    // effect file, no display or a picture that does not decode ends the
    // game with its own one line alone.
    game->check_pictures(std::move(pictures), media::audio_missing_line());
    return true;
}

bool Telmarch20::use_dungeon() {
    std::error_code error;
    if (!std::filesystem::is_directory(utf8_path(dungeon_dir), error)) {
        report_failure(TITLE, "Error: no dungeon folder " + file_check::readable(dungeon_dir));
        return false;
    }
    res::LEVEL_DIR = dungeon_dir + "/";
    res::DUNGEON_DIR = dungeon_dir + "/";
    // A dungeon the level rules reject still starts, so its designer can try
    // it; its first problem is said once, in one line. One the game cannot
    // load at all (no floor folder, an empty one) ends with the loader's line alone.
    const level::Floors floors = level::load(dungeon_dir);
    if (floors.empty()) return true;
    for (const auto& [name, rooms] : floors)
        if (rooms.empty()) return true;
    const level::Report report = level::check(floors);
    for (const std::string& problem : report.lines) {
        if (problem.rfind("ERROR: ", 0) == 0) {
            std::cout << "Dungeon " << file_check::readable(dungeon_dir) << ": " << problem.substr(7) << std::endl;
            break;
        }
    }
    return true;
}

bool Telmarch20::prepare_run(const std::string& root) {
    if (!replay_path.empty()) {
        const std::string name = file_check::readable(replay_path);
        try {
            recording_ = replay::read_file(replay_path);
        } catch (const replay::BadFile& bad) {
            report_failure(TITLE, "Error: cannot replay " + name + ": " + bad.what());
            return false;
        }
        // Other floors or pictures would play another game from the same input.
        if (recording_->header.data_digest != replay::data_digest(root)) {
            report_failure(TITLE, "Error: cannot replay " + name + ": it was recorded with other floors or pictures (" +
                                      recording_->header.data_digest + ") than this game's (" +
                                      replay::data_digest(root) + ")");
            return false;
        }
        return true;
    }
    if (record_path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(record_path, std::ios::binary | std::ios::trunc);
    if (!*file) {
        report_failure(TITLE, "Error: cannot write the recording to " + file_check::readable(record_path) + ": " +
                                  std::strerror(errno));
        return false;
    }
    record_file_ = std::move(file);
    std::random_device device;
    seed_ = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    data_digest_ = replay::data_digest(root);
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

std::unique_ptr<EditMode> Telmarch20::open_editor(EditInput& input) {
    auto mode = std::make_unique<EditMode>(*render_context, input, *input_, *clock_, edit_dir);
    mode->speed = game->speed;
    return mode;
}

int Telmarch20::run_game() {
    // Whatever ends the game early (a broken installation, no display, a
    // failure in play) ends it with one line that names it and status 1.
    try {
        if (!initialize()) return 1;
        if (!edit_dir.empty()) return run_editor(*render_context, *input_, *clock_, edit_dir, *game);
        if (writer_ || replay_input_ || timer) {
            const int status = play_watched();
            if (status != 0) return status;
        } else {
            game->game();
        }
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

int Telmarch20::play_watched() {
    if (replay_input_) {
        const PlayedBack played = play_back(*game, *recording_, *replay_input_, watch_, [this] {
            if (timer) game->sidebar->show_clock(watch_.clock());
        });
        std::cout << played.line << std::endl;
        if (played.status != 0) return played.status;
        if (timer && played.how == "at the exit stair") std::cout << watch_.splits() << std::endl;
        return 0;
    }
    game->load();
    long long elapsed_ms = 0;
    long long checks = 0;
    try {
        while (game->running) {
            const int delta_t = game->context.delta_t;
            game->step();
            watch_.observe(*game, delta_t);
            if (timer) game->sidebar->show_clock(watch_.clock());
            elapsed_ms += delta_t;
            // A check every second of the run, menus and all.
            if (writer_ && elapsed_ms / 1000 > checks) {
                checks = elapsed_ms / 1000;
                writer_->check(state_hash(*game));
            }
        }
    } catch (const std::exception& failure) {
        // What was played before the failure is kept, with the failure, for whoever looks into it.
        if (writer_) writer_->end({state_hash(*game), "failed: " + file_check::readable(failure.what(), 200)});
        throw;
    }
    const std::string how = RunWatch::ending(*game);
    if (writer_) {
        writer_->end({state_hash(*game), how});
        // A full disk would leave a file that no replay reads; that is said now, not when it is sent.
        if (!*record_file_) {
            std::cout << "Error: the recording to " << file_check::readable(record_path)
                      << " could not be written whole" << std::endl;
            return 1;
        }
        std::cout << watch_.summary(how) << std::endl;
    }
    if (timer && how == "at the exit stair") std::cout << watch_.splits() << std::endl;
    return 0;
}

int run(bool fullscreen) {
    Telmarch20 app;
    app.start_fullscreen = fullscreen;
    return app.main();
}

int run(const CommandLine& line) {
    Telmarch20 app;
    app.start_fullscreen = line.fullscreen;
    app.record_path = line.record;
    app.replay_path = line.replay;
    app.dungeon_dir = line.dungeon;
    app.fast = line.fast;
    app.timer = line.timer;
    app.speed = line.speed;
    app.calm_flashes = line.calm_flashes;
    app.keys = line.keys;
    app.edit_dir = line.edit;
    return app.main();
}
