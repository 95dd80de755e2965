#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level/room_model.hpp"
#include "level/tile.hpp"

// The rules of one room's tiles: what never changes in it, one flood fill,
// one stone push, and one search over every arrangement a player can push the
// stones into, with what can still be reached after each.
namespace level {

// A door seen from its centre tile.
struct GridDoor {
    std::string side;
    std::string kind;
    std::string target;
    int count = 0;
    Tile centre;
};

// Keys are counted, never spent; a boss door wants exactly its count.
bool door_opens(const std::string& kind, int count, int keys, int boss_keys);

// What never changes in a room: fixed stones, door centres, stairs, and where
// the pickups, cracked stones and movable stones start. A player or a pushed
// stone enters the wall ring only on a door's centre.
struct Grid {
    std::string name;
    TileSet walls;
    TileSet breakables;
    TileSet stones;
    TileSet items;
    std::array<std::string, CELLS> item_kind;
    TileSet stairs;
    std::array<std::string, CELLS> stair_target;
    // In the order of the room's doors.
    std::vector<GridDoor> doors;
    TileSet door_tiles;
    TileSet open;
    std::optional<Tile> player;
    std::vector<std::pair<std::string, Tile>> enemies;

    static Grid of_room(const Room& room);

    const GridDoor* door_at(Tile t) const;
    // A creature may step onto t (stones and cracked stones as they lie now).
    bool walkable(Tile t, const TileSet& at_stones, const TileSet& at_breakables) const {
        return has(open, t) && !has(at_breakables, t) && !has(at_stones, t);
    }
    // The stones after the one on `stone` slides one step d, or nothing when
    // the tile beyond holds anything at all (stone, pickup, stair) or is wall.
    std::optional<TileSet> push(Tile stone, Tile d, const TileSet& at_stones, const TileSet& at_breakables,
                                const TileSet& at_items) const;
    // The tiles a player on start walks to without pushing; a stair ends the
    // walk (stepping on it leaves the floor) unless through_stairs.
    TileSet region(Tile start, const TileSet& at_stones, const TileSet& at_breakables,
                   bool through_stairs = false) const;
    // Door centres, stairs and pickups a player in the region can reach.
    TileSet ports(const TileSet& region, const TileSet& at_items) const;
};

// Every tile joined to start by steps onto passable tiles.
template <class Passable>
TileSet flood(Tile start, Passable passable) {
    TileSet seen;
    put(seen, start);
    std::vector<Tile> todo{start};
    while (!todo.empty()) {
        const Tile t = todo.back();
        todo.pop_back();
        for (Tile d : DIRS) {
            const Tile n = step(t, d);
            if (on_grid(n) && !has(seen, n) && passable(n)) {
                put(seen, n);
                todo.push_back(n);
            }
        }
    }
    return seen;
}

struct TooManyStates : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A situation of one room: where the stones lie, which pickups are left,
// and the lowest tile of the ground the player walks on.
struct Situation {
    TileSet stones;
    TileSet items;
    int least = 0;
    bool operator==(const Situation&) const = default;
};

struct SituationHash {
    std::size_t operator()(const Situation& s) const {
        return std::hash<TileSet>()(s.stones) * 31 + std::hash<TileSet>()(s.items) * 7 +
               static_cast<std::size_t>(s.least);
    }
};

struct Action {
    enum Kind { ENTER, PUSH, TAKE } kind = ENTER;
    Tile at;
    Tile dir;
};

// Every situation of one room the player can bring about, in breadth-first
// order, with the action that first made each and every step between them.
struct Explored {
    std::vector<Situation> situations;
    std::vector<TileSet> regions;
    std::vector<std::pair<int, Action>> parent;
    std::vector<std::vector<int>> edges;
    // Entrance tile -> its first situation, in the order of the entrances.
    std::vector<std::pair<Tile, int>> starts;
    std::unordered_map<Situation, int, SituationHash> index;

    std::optional<int> start_of(Tile entrance) const;
};

struct ExploreOptions {
    bool take = false;
    bool come_back = true;
    std::size_t limit = 300000;
};

// Searches every arrangement the player can push the stones into, coming in
// on any of the entrance tiles. Actions: push a stone, take a pickup (with
// `take`), and, with `come_back`, leave through a door and come back in
// through another one no stone blocks. Throws TooManyStates past the limit.
Explored explore(const Grid& grid, const std::vector<Tile>& entrances, const TileSet& breakables,
                 const ExploreOptions& options);

// The situations that follow from any of starts.
std::vector<bool> reachable_from(const Explored& ex, const std::vector<int>& starts);
// The situations from which some situation of goal can still be brought about.
std::vector<bool> still_reaching(const Explored& ex, const std::vector<bool>& goal);
// For each door centre, stair or pickup the room offers, in tile order, the
// first situation after which it can never be reached again. A pickup counts
// as reached once taken.
std::vector<std::pair<int, Tile>> locks(const Explored& ex, const Grid& grid, bool first_only = false);
// The actions that first brought about situation k, from its entrance on.
std::vector<Action> actions_to(const Explored& ex, int k);

}  // namespace level
