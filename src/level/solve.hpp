#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "level/room_model.hpp"
#include "level/tile.hpp"

// The floor solver: plays every floor by the game's rules (steps, pushes,
// keys counted and never spent, a boss door for exactly its boss keys, a bomb
// for the cracked stones around it, enemies left out since they can be
// beaten) and finds the cheapest way from the player to a stair that leads
// on: first without a single bomb, the way a player who wasted every bomb
// must still have, and only then with bombs. Moved and blasted stones stay
// as they are when the player leaves a room and comes back.
namespace level {

// One pass through a room.
struct Leg {
    std::string room;
    Tile entry;
    bool by_stair = false;
    // The room it leads to (with the tile the player arrives on) or the stair's floor.
    std::string to;
    Tile arrives;
    int steps = 0;
    int pushes = 0;
    int bombs = 0;
    std::vector<std::pair<Tile, std::string>> picked;
    std::vector<std::pair<Tile, std::string>> push_list;
    // One letter an action: U R D L a step, u r d l a push, B a bomb.
    std::string moves;
};

struct Route {
    std::string floor;
    std::vector<Leg> legs;
    bool bombs_needed = false;
    int steps = 0;
    int pushes = 0;
    int bombs = 0;

    // The route as the play-through walks it: "floor F", then one line a room
    // pass, "leg ROOM X Y MOVES door:ROOM" or "... stair:FLOOR".
    std::vector<std::string> script() const;
    std::vector<std::string> describe() const;
    // Rooms in the order the route first enters them, with the tile it enters by.
    std::vector<std::pair<std::string, Tile>> first_entries() const;
};

struct SolveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The route without bombs if there is one, else with bombs; nothing when the
// floor cannot be finished. Throws SolveError for a room too big to search.
std::optional<Route> solve_floor(const std::string& name, const std::vector<Room>& rooms,
                                 const std::vector<std::string>& floor_names);

struct SolveReport {
    std::vector<std::string> lines;
    int errors = 0;
};
// Every floor's route, described (or as the play-through's script with `moves`).
SolveReport solve(const Floors& floors, bool moves);

}  // namespace level
