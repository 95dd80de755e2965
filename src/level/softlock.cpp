/*
 * Uses explore to search the stone arrangements of a room and reports the room when one of them
 * cuts the player off from a door centre, stair or pickup for good. softlock builds a Grid for
 * each room, skips rooms without stones, and hands explore's result to locks; only a room without
 * a lock goes on to the enemy check. Notes and errors are gathered apart and joined into one
 * Report at the end.
 */
#include "level/softlock.hpp"

#include <algorithm>

#include "level/grid.hpp"

namespace level {

namespace {

constexpr std::size_t MAX_STATES = 300000;

// Door centres come first, in the grid's order, then the player's tile if the room has one. A
// door's kind and key count play no part, so a locked door counts as a way in too.
std::vector<Tile> entrances(const Grid& grid) {
    std::vector<Tile> out;
    for (const GridDoor& d : grid.doors) out.push_back(d.centre);
    if (grid.player) out.push_back(*grid.player);
    return out;
}

// A tile that is neither a door's nor a stair's is taken for a pickup, so p must be one of the
// three for item_kind to hold a fitting word.
std::string describe_port(const Grid& grid, Tile p) {
    if (const GridDoor* d = grid.door_at(p)) return "the " + d->side + " door's centre " + show(p);
    if (has(grid.stairs, p)) return "the stair at " + show(p);
    return "the " + grid.item_kind[static_cast<std::size_t>(cell(p))] + " at " + show(p);
}

std::string in_words(const std::vector<Action>& actions) {
    std::string out;
    for (const Action& a : actions) {
        if (!out.empty()) out += ", ";
        if (a.kind == Action::ENTER) out += "in at " + show(a.at);
        if (a.kind == Action::TAKE) out += "take " + show(a.at);
        if (a.kind == Action::PUSH) out += "push " + show(a.at) + " " + dir_name(a.dir);
    }
    return out;
}

}  // namespace

Report softlock(const Floors& floors) {
    std::vector<std::string> errors, notes;
    for (const auto& [floor, given] : floors) {
        std::vector<const Room*> rooms;
        for (const Room& r : given) rooms.push_back(&r);
        std::stable_sort(rooms.begin(), rooms.end(), [](const Room* a, const Room* b) { return a->name < b->name; });
        for (const Room* r : rooms) {
            const Grid grid = Grid::of_room(*r);
            if (grid.stones.none()) continue;
            const std::string where = "floor " + floor + ": room " + r->name;
            Explored ex;
            try {
                ex = explore(grid, entrances(grid), grid.breakables, {true, true, MAX_STATES});
            } catch (const TooManyStates& e) {
                // A room with too many situations counts as an error, because the search could not
                // rule a lock out.
                errors.push_back(where + ": " + e.what());
                continue;
            }
            const auto lock = locks(ex, grid, true);
            if (!lock.empty()) {
                // Only the first lock is told, with the actions that lead to it, and the enemy
                // check is skipped for this room.
                errors.push_back(where + " locks: " + in_words(actions_to(ex, lock[0].first)) + ", after which " +
                                 describe_port(grid, lock[0].second) + " can never be reached again");
                continue;
            }
            // Enemies that stand where no player walks in without pushing, and
            // can die on a tile that a stone may be pushed into.
            TileSet stone_tiles, open_ground;
            for (const Situation& s : ex.situations) stone_tiles |= s.stones;
            // An entrance with a stone on it is left out, as no walk can begin there.
            for (Tile e : entrances(grid))
                if (!has(grid.stones, e)) open_ground |= grid.region(e, grid.stones, grid.breakables);
            bool trapped = false;
            for (const auto& enemy : grid.enemies) {
                // Named copies: a lambda may not take a structured binding in the browser's compiler.
                const auto& kind = enemy.first;
                const auto& start = enemy.second;
                if (has(open_ground, start)) continue;
                const TileSet walk = grid.region(start, grid.stones, grid.breakables, true);
                // Each tile gets its own error, so an enemy that can walk to three such tiles
                // gives three.
                each(walk & stone_tiles, [&](Tile t) {
                    trapped = true;
                    errors.push_back(
                        where + ": the " + kind + " at " + show(start) +
                        " stands where no player walks in without pushing, and what it drops when it dies on " +
                        show(t) + " stops the stone that may be pushed there");
                });
            }
            if (!trapped)
                notes.push_back(where + ": " + std::to_string(ex.situations.size()) +
                                " situations searched, no soft lock");
        }
    }
    Report report;
    for (const std::string& n : notes) report.lines.push_back("note: " + n);
    for (const std::string& e : errors) report.lines.push_back("ERROR: " + e);
    report.errors = static_cast<int>(errors.size());
    report.lines.push_back(std::to_string(floors.size()) +
                           " floor(s): " + (errors.empty() ? "OK" : std::to_string(errors.size()) + " error(s)"));
    return report;
}

}  // namespace level
