#pragma once

#include <functional>
#include <string>

#include "replay_file.hpp"
#include "replay_input.hpp"
#include "run_watch.hpp"

class Game;

// What a replay came to: status 0 and the run's last line, as the recorded
// run printed it, or status 1 and one line naming the first frame checked
// after the game went otherwise than the recording.
struct PlayedBack {
    int status = 0;
    std::string line;
    // How the game ended ("at the exit stair", "by the viewer", ...).
    std::string how;
};

// Plays `recording` in `game` from its load to the recording's last frame,
// the game's end or the viewer's stop, holding every checked state and the
// end to the recording. The game reads its input and frame lengths from
// `input` and a ReplayClock over it; `each_frame` runs after every frame.
PlayedBack play_back(Game& game, const replay::Recording& recording, const ReplayInput& input, RunWatch& watch,
                     const std::function<void()>& each_frame = {});
