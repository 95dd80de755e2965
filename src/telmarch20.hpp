#pragma once

#include <memory>
#include <optional>

#include "command_line.hpp"
#include "game.hpp"
#include "platform/frame_clock.hpp"
#include "platform/effect_channels.hpp"
#include "platform/input_backend.hpp"
#include "platform/media.hpp"
#include "platform/music_stream.hpp"
#include "render_context.hpp"
#include "replay_file.hpp"
#include "replay_input.hpp"
#include "run_watch.hpp"

class EditInput;
class EditMode;

// The application: starts SDL and its companions, opens the window and runs the game.
class Telmarch20 {
public:
    // How long the last effects may play on after the exit stair ends the game.
    static constexpr int RING_OUT_MS = 1000;

    Telmarch20() = default;
    ~Telmarch20();
    Telmarch20(const Telmarch20&) = delete;
    Telmarch20& operator=(const Telmarch20&) = delete;

    // Returns the process exit status.
    int main();
    // The start-up steps; returns false after printing why the game cannot start.
    bool initialize();
    // The editor on edit_dir in the window, after `initialize`, for a web
    // page, which calls every frame itself (run_editor loops).
    std::unique_ptr<EditMode> open_editor(EditInput& input);

private:
    int run_game();
    // The frames of a run that is recorded, replayed or timed: the loop of
    // `Game::game`, with the checks and the clock between the frames.
    int play_watched();
    // Reads the recording to replay and holds it to this game's data, or
    // opens the file to record into; false after printing why not.
    bool prepare_run(const std::string& root);
    // Points the level loader at dungeon_dir and says the level checker's first problem with it.
    bool use_dungeon();

    // Members end in the reverse order: the game first, the media libraries last.
    std::optional<Media> media_;
    std::unique_ptr<MixerMusicStream> music_;
    std::unique_ptr<MixerEffectChannels> effects_;
    std::unique_ptr<SdlInputBackend> input_;
    SystemTime time_;
    std::unique_ptr<PacedFrameClock> clock_;
    // A recorded run: the file, its writer and what the game reads through them.
    std::unique_ptr<std::ostream> record_file_;
    std::unique_ptr<replay::Writer> writer_;
    std::unique_ptr<RecordingClock> recording_clock_;
    std::unique_ptr<RecordingInput> recording_input_;
    // A replayed run: the recording and the input and clock that play it.
    std::optional<replay::Recording> recording_;
    std::unique_ptr<ReplayInput> replay_input_;
    std::unique_ptr<ReplayClock> replay_clock_;
    std::uint64_t seed_ = 0;
    std::string data_digest_;
    RunWatch watch_;

public:
    // Set before `initialize`: open the window in desktop fullscreen.
    bool start_fullscreen = false;
    // Set before `initialize`: record, replay or time the run (see CommandLine).
    std::string record_path;
    std::string replay_path;
    // The folder of floors to play instead of the installed res/lvl, if any.
    std::string dungeon_dir;
    bool fast = false;
    bool timer = false;
    // The game's speed in percent (GameSpeed).
    int speed = GameSpeed::FULL;
    // Creatures and blasts flash no more than three times a second (FlashStyle).
    bool calm_flashes = false;
    // The keys the player chose for the game's actions (key_choice).
    KeyPlaces keys;
    // The folder whose dungeon the editor opens, instead of play.
    std::string edit_dir;
    std::unique_ptr<RenderContext> render_context;
    std::unique_ptr<Game> game;
};

// Constructs the application and runs it; returns the exit status.
// `fullscreen` starts in desktop fullscreen instead of the 800 x 450 window.
int run(bool fullscreen = false);
// The same, with every option of the command line.
int run(const CommandLine& line);
