#pragma once

#include "replay_check.hpp"
#include "replay_file.hpp"

// Plays a recording back headless through the game's own input and clock,
// with the sound recorded rather than heard, as `telmarch --replay FILE
// --fast` does: what the run came to, or where it went otherwise.
PlayedBack play_headless(const replay::Recording& recording);
