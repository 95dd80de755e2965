/*
 * Proves each floor playable in stages of rising cost and gathers the findings as text. check()
 * works on its own copy of the floors because findings are written into the rooms; each floor
 * passes check_placement, then check_floor, and only then are its rooms' messages collected.
 * check_floor gives up early on room errors. Otherwise it builds FloorGraphs, for which
 * analyse_room reduces a room to the ports each entrance reaches, once with cracked stones
 * standing and once without. Greedy closures over these graphs tell what can be reached, and a
 * search over entrances and keys held finds where a player gets stuck.
 */
#include "level/check.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <tuple>

#include "level/grid.hpp"

namespace level {

namespace {

// The cap handed to explore for one room. A search that gives up with TooManyStates is turned into
// a room error by analyse_room, so one crowded room does not end the whole run.
constexpr std::size_t MAX_STATES = 200000;

// Judges each room by itself and writes into its error and warning lists. It has to run before
// check_floor, which looks at those errors to decide whether searching the floor makes sense.
void check_placement(Room& room) {
    const auto backgrounds = room.of("BACKGROUND");
    if (backgrounds.size() != 1)
        room.error("needs exactly one BACKGROUND line, has " + std::to_string(backgrounds.size()));
    if (!room.first_keyword || *room.first_keyword != "BACKGROUND")
        room.error("the first sprite line must be a BACKGROUND line");
    std::map<Tile, int> taken;
    for (const Thing& s : room.things) {
        // Backgrounds and doors are exempt: the tile rules below are for what stands on the floor,
        // and doors are what two of those rules measure against.
        if (s.kind == "BACKGROUND" || s.kind == "DOOR" || s.kind == "BOSSDOOR") continue;
        const std::string what = s.sub.empty() ? s.kind : s.kind + " " + s.sub;
        const std::string at = std::to_string(s.at.x) + ", " + std::to_string(s.at.y);
        if (on_ring(s.at)) room.error(what + " on the wall ring at (" + at + ")", s.line);
        for (const Thing& d : room.doors)
            if (d.centre == s.at) room.error(what + " on the centre of the " + d.sub + " door", s.line);
        for (const Thing& d : room.doors)
            if (d.front == s.at) room.error(what + " in front of the " + d.sub + " door at (" + at + ")", s.line);
        if (taken.count(s.at))
            room.error(what + " shares tile (" + at + ") with line " + std::to_string(taken[s.at]), s.line);
        taken[s.at] = s.line;
    }
    for (const Ghost& g : room.ghosts)
        if (!(0 < g.x && g.x < W - 1 && 0 < g.y && g.y < H - 1))
            room.warn("GHOST " + g.word + " outside the room's floor (harmless)", g.line);
    TileSet movable;
    for (const Thing* s : room.of("ENTITY", "MOVEABLE")) put(movable, s->at);
    // Without movable stones there is nothing to push, so the grid and the floods below are
    // skipped.
    if (movable.none()) return;
    // An enemy that wanders (it cannot find the player) may push movable
    // stones: warn when an enemy can walk up to one.
    const Grid grid = Grid::of_room(room);
    for (const Thing* e : room.of("ENEMY")) {
        // The flood keeps to tiles inside the wall ring and treats movable and cracked stones as
        // standing, so it covers what the enemy walks without pushing anything.
        const TileSet walk =
            flood(e->at, [&](Tile t) { return !on_ring(t) && grid.walkable(t, movable, grid.breakables); });
        bool near = false;
        // The flood halts in front of the stones, so it is enough that one walked tile has a
        // movable stone beside it.
        each(walk, [&](Tile t) {
            for (Tile d : DIRS) near = near || has(movable, step(t, d));
        });
        if (near)
            room.warn(
                "the " + e->sub + " at " + show(e->at) + " can walk up to a movable stone and push it while wandering",
                e->line);
    }
}

// Words for an error message. The tile must already be known as a port, since whatever is neither
// door nor stair is called an item.
const char* port_kind(const Grid& grid, Tile t) {
    if (has(grid.door_tiles, t)) return "door";
    if (has(grid.stairs, t)) return "stair";
    return "item";
}

// Entrance tile -> the ports it reaches.
using Conn = std::map<Tile, TileSet>;

// Entrances: door centres and the player's start; ports: door centres,
// stairs and pickups. With bombs every cracked stone is gone.
Conn analyse_room(Room& room, const Grid& grid, bool bombs) {
    // Two doors and the player's start give three entrances. A room is entered at one of them, so
    // what can be reached is kept for each apart.
    std::vector<Tile> entrances;
    for (const Thing& d : room.doors) entrances.push_back(d.centre);
    for (const Thing* p : room.of("PLAYER")) entrances.push_back(p->at);
    Conn conn;
    Explored ex;
    try {
        // An empty set of cracked stones stands for a player who has blasted them all; otherwise
        // they block the way like walls.
        ex = explore(grid, entrances, bombs ? TileSet() : grid.breakables, {false, grid.stones.any(), MAX_STATES});
    } catch (const TooManyStates& e) {
        room.error(std::string("movable stones: ") + e.what());
        // Indexing creates an entry with no ports for each entrance. FloorGraph looks entrances up
        // with at(), which would throw if the key were absent.
        for (Tile t : entrances) conn[t];
        return conn;
    }
    for (const auto& [e, k] : ex.starts) {
        // Ports are joined over every situation that pushing can lead to from this entrance. A
        // port therefore counts if some series of pushes reaches it, even if another series would
        // lose it; the test for locks below deals with that loss.
        const std::vector<bool> seen = reachable_from(ex, {k});
        TileSet ports;
        for (std::size_t n = 0; n < seen.size(); ++n)
            if (seen[n]) ports |= grid.ports(ex.regions[n], grid.items);
        conn[e] = ports;
    }
    // The same rooms are analysed again for the graphs with bombs, so testing only the plain pass
    // keeps an error from being reported twice.
    if (grid.stones.any() && !bombs) {
        for (const Situation& s : ex.situations) {
            const TileSet on_door = s.stones & grid.door_tiles;
            if (on_door.any()) {
                room.error("a movable stone can be pushed onto the door centre " + show(least(on_door)));
                // One example for the room is enough; many situations may share the same misplaced
                // stone.
                break;
            }
        }
        // Each pair holds the index of a situation and a port lost from there on, so the message
        // can show where the stones lie.
        for (const auto& [bad, port] : locks(ex, grid))
            room.error("movable stones can be pushed to " + show(ex.situations[static_cast<std::size_t>(bad)].stones) +
                       ", after which " + port_kind(grid, port) + " at " + show(port) + " can never be reached again");
    }
    return conn;
}

// A pickup or stair of the floor: (room, tile, kind), kind "STAIR:FLOOR" for a stair.
using Pickup = std::tuple<std::string, Tile, std::string>;
using Node = std::pair<std::string, Tile>;

// A pickup is told apart by room and tile, so two keys in one room count as two, while the same
// key found from two entrances counts once.
int count_kind(const std::set<Pickup>& items, const std::string& kind) {
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [&](const Pickup& p) { return std::get<2>(p) == kind; }));
}
// Searching backwards from position 0 can only match at the very front, which makes this a test
// for the prefix.
bool is_stair(const Pickup& p) { return std::get<2>(p).rfind("STAIR:", 0) == 0; }

// The floor as a graph: a node is a room with the tile it was entered by, and an edge is a passage
// through a door. It keeps pointers into the rooms it was built from, so that vector must outlive
// it and must not be resized.
struct FloorGraph {
    std::map<std::string, Room*> by_name;
    std::map<std::string, Conn> conn;
    std::map<std::string, Grid> grids;
    // Treats boss doors as shut whatever the player holds, to find out what lies in front of them.
    bool no_boss = false;

    // Building a graph can add errors to the rooms, because analyse_room reports stone trouble
    // there. The grid is stored first since the analysis reads it.
    FloorGraph(std::vector<Room>& rooms, bool bombs, bool without_boss = false) : no_boss(without_boss) {
        for (Room& r : rooms) {
            by_name[r.name] = &r;
            grids[r.name] = Grid::of_room(r);
            conn[r.name] = analyse_room(r, grids[r.name], bombs);
        }
    }

    // Turns port tiles into pickups, with stairs named by their target: a stair to floor 01
    // becomes "STAIR:01". Door centres are ports too but hold nothing to take, so they drop out.
    std::vector<Pickup> items_at(const std::string& room, const TileSet& ports) const {
        std::vector<Pickup> out;
        const Grid& grid = grids.at(room);
        each(ports, [&](Tile p) {
            if (has(grid.items, p)) out.emplace_back(room, p, grid.item_kind[static_cast<std::size_t>(cell(p))]);
            else if (has(grid.stairs, p))
                out.emplace_back(room, p, "STAIR:" + grid.stair_target[static_cast<std::size_t>(cell(p))]);
        });
        return out;
    }

    // The node must be a known entrance, or at() throws. Nodes that come from step() are, because
    // it tests for them before returning them.
    const TileSet& ports_of(const Node& node) const { return conn.at(node.first).at(node.second); }

    // Entrances reachable in one door passage from entrance `node`.
    std::vector<Node> step(const Node& node, int keys, int boss_keys) const {
        std::vector<Node> out;
        const Conn& here = conn.at(node.first);
        const auto from = here.find(node.second);
        for (const Thing& d : by_name.at(node.first)->doors) {
            // A door is only of use if its centre can be reached from the tile the player came in
            // by, which stones may prevent.
            if (from == here.end() || !has(from->second, d.centre)) continue;
            if (no_boss && d.kind == "BOSSDOOR") continue;
            if (!door_opens(d.kind, d.count, keys, boss_keys)) continue;
            if (!by_name.count(d.target)) continue;
            // The far side is entered at the tile matching this door, and the passage counts only
            // if the target room has an entrance there.
            const Tile a = arrival(d.centre);
            if (conn.at(d.target).count(a)) out.emplace_back(d.target, a);
        }
        return out;
    }

    // Greedy play: take every pickup that can be reached, pass every door that opens.
    std::pair<std::set<Node>, std::set<Pickup>> closure(const Node& start, std::set<Pickup> items = {}) const {
        std::set<Node> reached{start};
        while (true) {
            // Counted once a round, so a key found now opens doors in the next round. With one key
            // in the start room, round one takes it with 0 keys in hand, and round two passes a
            // door that needs 1.
            const int keys = count_kind(items, "KEY");
            const int boss = count_kind(items, "BOSSKEY");
            bool changed = false;
            // A fixed list for this round; nodes found on the way wait for the next one.
            const std::vector<Node> nodes(reached.begin(), reached.end());
            for (const Node& node : nodes) {
                for (const Pickup& it : items_at(node.first, ports_of(node))) changed |= items.insert(it).second;
                for (const Node& n : step(node, keys, boss)) changed |= reached.insert(n).second;
            }
            // Both sets only grow and the floor is finite, so a round that adds nothing must come.
            if (!changed) return {reached, items};
        }
    }
};

std::string join(const std::vector<std::string>& words, const std::string& between) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? between : "") + words[i];
    return out;
}

// Cheap checks of players, names, doors, stairs and boss keys come first, then the searches.
// Findings tied to a line go into the room, those about the floor as a whole into errors.
void check_floor(const std::string& name, std::vector<Room>& rooms, const std::set<std::string>& floor_names,
                 std::vector<std::string>& errors, std::vector<std::string>& notes) {
    const std::string floor = "floor " + name + ": ";
    std::vector<std::pair<Room*, const Thing*>> players;
    for (Room& r : rooms)
        for (const Thing* p : r.of("PLAYER")) players.emplace_back(&r, p);
    if (players.size() != 1) {
        errors.push_back(floor + "needs exactly one PLAYER line, has " + std::to_string(players.size()));
        // Without a single start there is no place to search from.
        return;
    }
    std::map<std::string, int> names;
    for (const Room& r : rooms) ++names[r.name];
    for (const auto& [n, count] : names)
        if (count > 1) errors.push_back(floor + "room name " + n + " used twice");
    std::map<std::string, Room*> by_name;
    for (Room& r : rooms) by_name[r.name] = &r;
    for (Room& r : rooms) {
        for (const Thing& d : r.doors) {
            const auto t = by_name.find(d.target);
            if (t == by_name.end()) {
                r.error("door " + d.sub + " leads to " + d.target + ", which is no room of this floor", d.line);
                continue;
            }
            // A door in one wall must be answered by a door in the opposite wall of the target
            // room that names this room, or the player could not walk back the same way.
            const std::string opposite = side_named(d.sub)->opposite;
            const Thing* back = t->second->door(opposite);
            if (back == nullptr || back->target != r.name)
                r.error("door " + d.sub + " leads to " + d.target + ", but " + d.target + " has no " + opposite +
                            " door back to " + r.name,
                        d.line);
        }
    }
    for (Room& r : rooms) {
        for (const Thing* s : r.of("STAIR")) {
            // The word "exit" is a target of its own and needs no floor of that name.
            if (s->target != "exit" && !floor_names.count(s->target))
                r.error("stair leads to floor " + s->target + ", which does not exist", s->line);
            if (s->target == name) r.error("stair leads to its own floor", s->line);
        }
    }
    std::vector<const Thing*> boss_doors;
    std::size_t boss_keys = 0;
    for (const Room& r : rooms) {
        for (const Thing& d : r.doors)
            if (d.kind == "BOSSDOOR") boss_doors.push_back(&d);
        boss_keys += r.of("ITEM", "BOSSKEY").size();
    }
    // Each boss door is held against all boss keys of the floor, not just those in reach. A door
    // that wants 2 on a floor with 3 is an error, since taking the third shuts it.
    for (const Thing* d : boss_doors)
        if (d->count != static_cast<int>(boss_keys))
            errors.push_back(floor + "a boss door wants exactly " + std::to_string(d->count) +
                             " boss key(s), the floor holds " + std::to_string(boss_keys) +
                             ": a player taking them all is locked out");
    // Only errors written into rooms stop the work here. Those about the floor, such as a room
    // name used twice, are reported and the search still goes on.
    if (std::any_of(rooms.begin(), rooms.end(), [](const Room& r) { return !r.errors.empty(); })) {
        notes.push_back(floor + "fix the room errors first; the ways through the floor were not checked");
        return;
    }

    const Node start{players[0].first->name, players[0].second->at};
    const FloorGraph plain_graph(rooms, false);
    const FloorGraph blast(rooms, true);
    // A pointer, so that the later checks can be switched to the graph without cracked stones.
    const FloorGraph* plain = &plain_graph;
    auto [reached, items] = plain->closure(start);
    const auto [reached_b, items_b] = blast.closure(start);
    std::set<std::string> rooms_plain, rooms_bomb;
    for (const Node& n : reached) rooms_plain.insert(n.first);
    for (const Node& n : reached_b) rooms_bomb.insert(n.first);
    // What the room files list, in the same form as items_at builds it, so that the sets can be
    // compared entry by entry.
    std::set<Pickup> all_items;
    for (const Room& r : rooms) {
        for (const Thing* s : r.of("ITEM")) all_items.emplace(r.name, s->at, s->sub);
        for (const Thing* s : r.of("STAIR")) all_items.emplace(r.name, s->at, "STAIR:" + s->target);
    }
    // Measured with bombs, since a room may be hidden behind cracked stones but not cut off
    // altogether.
    for (const Room& r : rooms)
        if (!rooms_bomb.count(r.name)) errors.push_back(floor + "room " + r.name + " cannot be reached");
    for (const Pickup& it : all_items)
        if (!items_b.count(it))
            errors.push_back(floor + std::get<2>(it) + " at " + show(std::get<1>(it)) + " in " + std::get<0>(it) +
                             " cannot be reached");
    // Counted before the switch below, so it stays the number of bombs to be had without blasting,
    // as the notes and the last check need it.
    const int bombs_free = count_kind(items, "BOMB");
    // With 2 bombs free and no stair in plain reach, the floor is judged as if blasted. With 1
    // bomb it is not, and the missing stair becomes an error.
    if (bombs_free >= 2 && std::none_of(items.begin(), items.end(), is_stair)) {
        // With a spare bomb lying ready, cracked stones may bar the way on:
        // a player who wastes one bomb still has another.
        plain = &blast;
        reached = reached_b;
        items = items_b;
        rooms_plain = rooms_bomb;
    }
    // What blasting adds to ordinary play. After the switch above both sides are equal and both
    // lists stay empty.
    std::vector<std::string> hidden_rooms;
    for (const std::string& r : rooms_bomb)
        if (!rooms_plain.count(r)) hidden_rooms.push_back(r);
    std::vector<Pickup> hidden_items;
    for (const Pickup& it : items_b)
        if (!items.count(it)) hidden_items.push_back(it);
    // The stairs that count as getting through. If there are none, the search below also finds the
    // start itself stuck.
    std::set<Pickup> goal;
    for (const Pickup& it : items)
        if (is_stair(it)) goal.insert(it);
    if (goal.empty()) errors.push_back(floor + "no stair can be reached without bombs");
    // Hidden hearts and bombs are a bonus, but keys and stairs are not: the way on must not hang
    // on a bomb that can be wasted.
    for (const Pickup& it : hidden_items)
        if (std::get<2>(it) == "KEY" || std::get<2>(it) == "BOSSKEY" || is_stair(it))
            errors.push_back(floor + std::get<2>(it) + " in " + std::get<0>(it) +
                             " needs bombs; a player who wasted bombs would be stuck");
    const int keys_total = count_kind(items, "KEY");
    for (Room& r : rooms)
        for (const Thing& d : r.doors)
            if (d.kind == "DOOR" && d.count > keys_total)
                r.error("door " + d.sub + " needs " + std::to_string(d.count) + " keys, only " +
                            std::to_string(keys_total) + " can be collected",
                        d.line);
    bool exits = false;
    for (const Room& r : rooms)
        for (const Thing* s : r.of("STAIR")) exits = exits || s->target == "exit";
    if (exits) {
        if (boss_doors.empty()) {
            errors.push_back(floor + "the exit stair is not behind a boss door");
        } else {
            // The most generous play short of the boss door: all cracked stones gone, boss doors
            // shut. If the exit still turns up, there is a way round.
            const FloorGraph no_boss(rooms, true, true);
            const auto items_nb = no_boss.closure(start).second;
            if (std::any_of(items_nb.begin(), items_nb.end(),
                            [](const Pickup& p) { return std::get<2>(p) == "STAIR:exit"; }))
                errors.push_back(floor + "the exit stair can be reached without passing the boss door");
        }
    }
    // No soft lock: from every situation the stairs stay reachable.
    using Held = std::set<Pickup>;
    // A situation is the entrance last used and the keys held on coming in. Hearts and bombs are
    // left out because they open no door and would only multiply the situations.
    std::set<std::pair<Node, Held>> seen;
    std::deque<std::pair<Node, Held>> queue{{start, {}}};
    std::vector<std::pair<Node, Held>> stuck;
    while (!queue.empty()) {
        // Copies, not references, because the front element is destroyed by the next line.
        auto [node, have] = queue.front();
        queue.pop_front();
        // The same situation may be queued from several rooms; repeats are dropped here.
        if (!seen.insert({node, have}).second) continue;
        // Every key within reach is taken on entering, so the search follows the order of rooms
        // and not each choice to leave a key lying.
        Held got = have;
        for (const Pickup& it : plain->items_at(node.first, plain->ports_of(node)))
            if (std::get<2>(it) == "KEY" || std::get<2>(it) == "BOSSKEY") got.insert(it);
        // Plays on greedily from here with the keys in hand; the situation is sound if at least
        // one goal stair turns up.
        const auto fin = plain->closure(node, got).second;
        if (std::none_of(goal.begin(), goal.end(), [&](const Pickup& g) { return fin.count(g) > 0; })) {
            stuck.emplace_back(node, got);
            // Nothing is searched beyond a stuck situation, so its followers do not repeat the
            // same fault.
            continue;
        }
        for (const Node& n : plain->step(node, count_kind(got, "KEY"), count_kind(got, "BOSSKEY")))
            queue.emplace_back(n, got);
    }
    // At most five examples are printed, as one bad door can strand the player in many ways.
    for (std::size_t i = 0; i < stuck.size() && i < 5; ++i)
        errors.push_back(floor + "a player in " + stuck[i].first.first + ", come in at " + show(stuck[i].first.second) +
                         " and holding " + std::to_string(count_kind(stuck[i].second, "KEY")) +
                         " key(s), can no longer reach the stair");
    std::vector<std::string> stairs;
    // Cuts off the six characters of "STAIR:", so "STAIR:02" is shown as "02".
    for (const Pickup& g : goal) stairs.push_back(std::get<2>(g).substr(6) + " in " + std::get<0>(g));
    std::sort(stairs.begin(), stairs.end());
    notes.push_back(floor + std::to_string(rooms.size()) + " rooms, " + std::to_string(seen.size()) +
                    " situations searched, stair(s) " + join(stairs, ", "));
    notes.push_back(floor + "keys " + std::to_string(keys_total) + ", boss keys " + std::to_string(boss_keys) +
                    ", bombs to pick up without blasting " + std::to_string(bombs_free) + ", hearts " +
                    std::to_string(count_kind(all_items, "HPUP")));
    if (!hidden_rooms.empty() || !hidden_items.empty()) {
        std::vector<std::string> shown;
        for (const Pickup& it : hidden_items) shown.push_back(std::get<2>(it) + " in " + std::get<0>(it));
        notes.push_back(floor + "only with bombs: rooms " + (hidden_rooms.empty() ? "-" : join(hidden_rooms, ", ")) +
                        "; pickups " + (shown.empty() ? "-" : join(shown, ", ")));
        if (bombs_free == 0) errors.push_back(floor + "breakable stones hide things but no bomb can be picked up");
    }
}

}  // namespace

// The copy is needed because the checks write into the rooms while the caller's floors are const.
Report check(const Floors& given) {
    Floors floors = given;
    std::vector<std::string> errors, warnings, notes;
    if (!floors.count("00")) errors.push_back("there is no floor 00 to start on");
    std::set<std::string> floor_names;
    // All names are gathered beforehand so that a stair may lead to a floor that is checked later.
    for (const auto& [name, rooms] : floors) floor_names.insert(name);
    std::size_t total = 0;
    for (auto& [name, rooms] : floors) {
        total += rooms.size();
        if (rooms.empty()) {
            errors.push_back("floor " + name + " is empty");
            continue;
        }
        for (Room& r : rooms) check_placement(r);
        check_floor(name, rooms, floor_names, errors, notes);
        // Collected last, because check_floor and the graphs it builds add to these lists as well.
        for (const Room& r : rooms) {
            errors.insert(errors.end(), r.errors.begin(), r.errors.end());
            warnings.insert(warnings.end(), r.warnings.begin(), r.warnings.end());
        }
    }
    Report report;
    for (const std::string& n : notes) report.lines.push_back("note: " + n);
    for (const std::string& w : warnings) report.lines.push_back("warning: " + w);
    for (const std::string& e : errors) report.lines.push_back("ERROR: " + e);
    // Counts errors alone; warnings and notes leave the result OK.
    report.errors = static_cast<int>(errors.size());
    report.lines.push_back(std::to_string(floors.size()) + " floor(s), " + std::to_string(total) +
                           " room(s): " + (errors.empty() ? "OK" : std::to_string(errors.size()) + " error(s)"));
    return report;
}

}  // namespace level
