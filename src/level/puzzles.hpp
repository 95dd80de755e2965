#pragma once

#include <string>
#include <vector>

// A search for movable-stone puzzles that cannot be spoiled, for the
// dungeon's designer: random zones of w x h tiles at the top left of a room,
// walled but for an entrance below, with two or three movable stones and a
// goal tile, kept when the goal
//   * cannot be reached without pushing,
//   * needs at least five pushes and at least two different stones, and
//   * stays reachable from every arrangement the player can push the stones
//     into, as does the entrance.
namespace level {

// Each puzzle found: a comment line with its figures, its rows (S stone,
// M movable stone, G goal, . floor), then an empty line.
std::vector<std::string> find_puzzles(unsigned seed, int count, int w = 6, int h = 4);

}  // namespace level
