#pragma once

#include <cstdint>

class Game;

// A short digest of what decides how play goes on: the floor and room shown,
// the requests pending, and every sprite of the room with its kind, tile,
// lives, timers and, for the player, what it carries. Two runs whose digests
// agree after a frame are, as far as anyone can see, in the same game; the
// pictures and the window's size do not count.
std::uint32_t state_hash(const Game& game);
