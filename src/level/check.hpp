#pragma once

#include <string>
#include <vector>

#include "level/room_model.hpp"

// The level checker: every floor read the way the game reads it, and proved
// playable: lines that parse, things placed where the game allows them, doors
// in pairs, every room and pickup in reach with the floor's keys (counted,
// never spent; a boss door for exactly its boss keys), bombs only for hidden
// places unless a spare lies ready, no stone that can seal a way, no way to
// get stuck, and the exit stair behind the boss door.
namespace level {

struct Report {
    // What to print, in order: notes, warnings, errors, then the summary line.
    std::vector<std::string> lines;
    int errors = 0;
};

Report check(const Floors& floors);

}  // namespace level
