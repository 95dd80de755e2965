#pragma once

#include <memory>
#include <optional>

#include "game.hpp"
#include "platform/frame_clock.hpp"
#include "platform/effect_channels.hpp"
#include "platform/input_backend.hpp"
#include "platform/media.hpp"
#include "platform/music_stream.hpp"
#include "render_context.hpp"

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

private:
    int run_game();

    // Members end in the reverse order: the game first, the media libraries last.
    std::optional<Media> media_;
    std::unique_ptr<MixerMusicStream> music_;
    std::unique_ptr<MixerEffectChannels> effects_;
    std::unique_ptr<SdlInputBackend> input_;
    SystemTime time_;
    std::unique_ptr<PacedFrameClock> clock_;

public:
    // Set before `initialize`: open the window in desktop fullscreen.
    bool start_fullscreen = false;
    std::unique_ptr<RenderContext> render_context;
    std::unique_ptr<Game> game;
};

// Constructs the application and runs it; returns the exit status.
// `fullscreen` starts in desktop fullscreen instead of the 800 x 450 window.
int run(bool fullscreen = false);
