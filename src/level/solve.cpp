/*
 * Searches a floor for a route from its player tile to a stair that leads on, and turns the route
 * into report lines. solve passes each floor with exactly one PLAYER line to solve_floor, which
 * fills a FloorSolver and runs it without bombs first, then with them. Two searches are nested,
 * both kept by CheapestFirst: room_search moves tile by tile through one room and returns the ways
 * out, and FloorSolver::solve links such ways from room to room, carrying along the pickups taken,
 * the bombs laid and the stones moved. The resulting legs end up in a Route, which writes them out
 * as moves or as prose.
 */
#include "level/solve.hpp"

#include <algorithm>
#include <cstdio>
#include <map>
#include <unordered_map>
#include <queue>
#include <set>
#include <tuple>

#include "level/grid.hpp"

namespace level {

namespace {

// A limit on the states found in one call of room_search. Going over it throws SolveError, which
// solve reports as an error of that floor before it goes on to the next.
constexpr std::size_t MAX_ROOM_STATES = 400000;

// The letters stand in the order of DIRS, so a change of that order must be made here too.
// Capitals are steps and small letters are pushes; a direction that is not in DIRS gives '?'.
char move_letter(bool push, Tile d) {
    const char* letters = push ? "urdl" : "URDL";
    for (std::size_t i = 0; i < DIRS.size(); ++i)
        if (DIRS[i] == d) return letters[i];
    return '?';
}

// Costs: bombs laid first, then steps and pushes.
using Cost = std::pair<int, int>;

struct Facts {
    Grid grid;
    // The highest key count among the room's plain doors, 0 without one; more keys than this make
    // no difference in the room.
    int max_keys = 0;
    bool has_boss_door = false;
};

Facts room_facts(const Room& room) {
    Facts f{Grid::of_room(room)};
    for (const GridDoor& d : f.grid.doors) {
        if (d.kind == "DOOR") f.max_keys = std::max(f.max_keys, d.count);
        if (d.kind == "BOSSDOOR") f.has_boss_door = true;
    }
    return f;
}

// One moment of a walk through a room. items holds the tracked pickups still lying there, and used
// counts the bombs laid since the room was entered, not those of the whole route.
struct RoomState {
    Tile tile;
    TileSet stones;
    TileSet breakables;
    TileSet items;
    int used = 0;
};

// A set of tiles as two words, quick to compare.
struct Packed {
    unsigned long long low = 0;
    unsigned long long high = 0;
    auto operator<=>(const Packed&) const = default;
};

// to_ullong throws when a set bit does not fit the word, so the low half is masked first and the
// high half shifted down. Bit 70 of the set becomes bit 6 of high. This works for sets of up to
// 128 tiles.
Packed pack(const TileSet& set) {
    static const TileSet LOW_WORD(~0ULL);
    return {(set & LOW_WORD).to_ullong(), (set >> 64).to_ullong()};
}

struct RoomKey {
    int tile;
    Packed stones, breakables, items;
    int used;
    auto operator<=>(const RoomKey&) const = default;
};

// Folds one more word into a hash, every bit of it stirred through (splitmix64).
std::size_t mix(std::size_t seed, unsigned long long value) {
    unsigned long long z = seed ^ value;
    z += 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::size_t>(z ^ (z >> 31));
}

struct RoomKeyHash {
    std::size_t operator()(const RoomKey& k) const {
        // Different states may share this number, as tile 2 with 3 bombs and tile 1 with 67 both
        // give 131. That costs time only, because the map still compares whole keys.
        std::size_t h = static_cast<std::size_t>(k.tile * 64 + k.used);
        for (const Packed& p : {k.stones, k.breakables, k.items}) h = mix(mix(h, p.low), p.high);
        return h;
    }
};

RoomKey key_of(const RoomState& s) { return {cell(s.tile), pack(s.stones), pack(s.breakables), pack(s.items), s.used}; }

// The bookkeeping of a cheapest-first search: every state found, with its
// cheapest cost and the step that first reached it that cheaply; among equal
// costs the state queued first comes first.
template <class State, class Key, class Hash, class Step>
struct CheapestFirst {
    // states, best and parent run in parallel: slot i of each belongs to the same state, and index
    // finds the slot by key. Slots are only ever appended, so a slot number kept in parent or in
    // the heap stays valid.
    std::vector<State> states;
    std::unordered_map<Key, int, Hash> index;
    std::vector<Cost> best;
    std::vector<std::pair<int, Step>> parent;
    using Entry = std::tuple<Cost, long, int>;
    // std::greater puts the lowest entry on top: lower cost first, then the lower counter, which
    // is the earlier queued one.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> heap;
    long counter = 0;

    // `state` (known by `key`) reached at `cost` by `step` from state `from` (-1: the start).
    void reach(const Key& key, const State& state, Cost cost, int from, const Step& step) {
        // A new state gets a slot, a known one is updated only when the new cost is strictly
        // lower, and otherwise nothing happens. At equal cost the first parent therefore stays,
        // which keeps the result steady from run to run.
        auto at = index.find(key);
        if (at == index.end()) {
            at = index.emplace(key, static_cast<int>(states.size())).first;
            states.push_back(state);
            best.push_back(cost);
            parent.emplace_back(from, step);
        } else if (cost < best[static_cast<std::size_t>(at->second)]) {
            best[static_cast<std::size_t>(at->second)] = cost;
            parent[static_cast<std::size_t>(at->second)] = {from, step};
        } else {
            return;
        }
        // A cheaper find is queued again while the older entry stays in the heap, since a
        // priority_queue cannot change an entry in place; next sorts the stale one out.
        heap.emplace(cost, counter++, at->second);
    }

    // The cheapest state still queued, with its cost; -1 when none is left.
    int next(Cost& cost) {
        while (!heap.empty()) {
            const auto [c, order, i] = heap.top();
            heap.pop();
            (void)order;
            // An entry whose cost is no longer the best is stale. If a state was queued at {0, 9}
            // and later at {0, 7}, the second entry is returned first and the first is dropped
            // here.
            if (best[static_cast<std::size_t>(i)] == c) {
                cost = c;
                return i;
            }
        }
        return -1;
    }

    // The reference points into a vector that reach may grow, so it must not be used after the
    // next reach.
    const State& state(int i) const { return states[static_cast<std::size_t>(i)]; }
    const std::pair<int, Step>& came(int i) const { return parent[static_cast<std::size_t>(i)]; }
};

struct LegFigures {
    int steps = 0, pushes = 0, bombs = 0;
    std::vector<std::pair<Tile, std::string>> picked;
    std::vector<std::pair<Tile, std::string>> push_list;
    std::string moves;
};

// One way out of a room: what it cost, how it leaves the room, and the room after it.
struct Way {
    Cost cost;
    TileSet stones, breakables, items;
    int used = 0;
    LegFigures figures;
};

// The ways that leave by one stair or door tile. They differ in the pickups left behind or in the
// bombs laid, which can matter to later rooms even when one of them costs more.
struct ExitWays {
    bool stair = false;
    Tile at;
    std::vector<Way> ways;
};

// For a step, at is the tile stepped on; for a push, the stone's tile before it moves; for a bomb,
// the tile the player stands on, with dir unused.
struct How {
    char kind = 's';  // s step, p push, b bomb
    Tile at;
    Tile dir;
};

// Every way out of one room from `entry` with the room as it is now; only
// the cheapest way for each distinct pickup set and bomb count is kept.
std::vector<ExitWays> room_search(const Facts& facts, const RoomState& start, int keys, int boss_keys, int bombs,
                                  bool use_bombs) {
    // keys, boss_keys and bombs are what the player holds on entering; what is picked up inside is
    // added for each state below. start.used must be 0, as the caller passes it, because bombs
    // already counts the earlier ones as spent.
    const Grid& g = facts.grid;
    CheapestFirst<RoomState, RoomKey, RoomKeyHash, How> search;
    search.reach(key_of(start), start, {0, 0}, -1, {});
    struct Exit {
        bool stair;
        Tile at;
        TileSet items;
        int used;
        Cost cost;
        int last;
        How how;
    };
    std::vector<Exit> exits;
    // Bombs are laid one more at a time: the search goes on to one bomb more
    // only while the last one opened new ground and some way out is missing.
    const TileSet all_ways = g.door_tiles | g.stairs;
    int level = 0;
    TileSet ground_before, ground, found;
    Cost cost;
    for (int si; (si = search.next(cost)) >= 0;) {
        if (cost.first > level) {
            // Reached with the first state of a higher bomb count. If the walkable ground was 20
            // tiles without bombs and is still 20 after one, a second bomb is not tried. Exits
            // found so far are kept, since the break only ends the search.
            if ((ground & ~ground_before).none() || (all_ways & ~found).none()) break;
            level = cost.first;
            ground_before = ground;
        }
        const RoomState st = search.state(si);
        put(ground, st.tile);
        if (search.states.size() > MAX_ROOM_STATES)
            throw SolveError("room " + g.name + ": too many stone positions to search");
        int k = keys, b = boss_keys, got_bombs = 0;
        // What was taken is worked out from the pickups missing since the start, so a state needs
        // no key counters of its own. Opening a door takes no key away here.
        each(start.items & ~st.items, [&](Tile t) {
            const std::string& kind = g.item_kind[static_cast<std::size_t>(cell(t))];
            k += kind == "KEY";
            b += kind == "BOSSKEY";
            got_bombs += kind == "BOMB";
        });
        // With 1 bomb on entering, 2 picked up and 1 laid, 2 are left.
        const int bombs_now = use_bombs ? bombs + got_bombs - st.used : 0;
        std::vector<std::tuple<Cost, RoomState, How>> moves;
        const Cost next{cost.first, cost.second + 1};
        for (Tile d : DIRS) {
            const Tile n = step(st.tile, d);
            // A stone ahead is either pushed or blocks the way, so this direction ends here in
            // both cases. A push leaves the player on the same tile and costs as much as a step;
            // following the stone is a further step.
            if (has(st.stones, n)) {
                if (auto after = g.push(n, d, st.stones, st.breakables, st.items))
                    moves.emplace_back(next, RoomState{st.tile, *after, st.breakables, st.items, st.used},
                                       How{'p', n, d});
                continue;
            }
            if (!g.walkable(n, st.stones, st.breakables)) continue;
            // A stair is left by stepping on it from any side. A door counts only when it is
            // stepped on in its outward direction with enough keys in hand; otherwise its tile is
            // walked like any other.
            bool leaves = has(g.stairs, n);
            if (!leaves) {
                const GridDoor* door = g.door_at(n);
                leaves =
                    door != nullptr && d == side_named(door->side)->out && door_opens(door->kind, door->count, k, b);
            }
            if (leaves) {
                // A stair or an open door leaves the room: keep the cheapest way to each.
                const bool stair = has(g.stairs, n);
                // Two exits are the same when the tile, the pickups left behind and the bombs laid
                // agree; the cheaper one then takes the other's place.
                auto old = std::find_if(exits.begin(), exits.end(), [&](const Exit& e) {
                    return e.stair == stair && e.at == n && e.items == st.items && e.used == st.used;
                });
                if (old == exits.end()) exits.push_back({stair, n, st.items, st.used, next, si, How{'s', n, d}});
                else if (next < old->cost) *old = {stair, n, st.items, st.used, next, si, How{'s', n, d}};
                // Noted even if the exit brought nothing cheaper, as the bomb rule above asks only
                // whether some way is still missing.
                put(found, n);
                continue;
            }
            // Stepping on a tile takes its pickup at once, so a route cannot cross a tracked
            // pickup and leave it there.
            TileSet items = st.items;
            drop(items, n);
            moves.emplace_back(next, RoomState{n, st.stones, st.breakables, items, st.used}, How{'s', n, d});
        }
        // A bomb goes off around the player's own tile and is tried only if it hits a cracked
        // stone, which spares the search useless states. It raises the first part of the cost, so
        // any way with fewer bombs ranks ahead however long it is.
        if (use_bombs && bombs_now > 0) {
            const TileSet hit = st.breakables & blast_area(st.tile);
            if (hit.any())
                moves.emplace_back(Cost{cost.first + 1, cost.second},
                                   RoomState{st.tile, st.stones, st.breakables & ~hit, st.items, st.used + 1},
                                   How{'b', st.tile, {}});
        }
        for (auto& [c, ns, how] : moves) search.reach(key_of(ns), ns, c, si, how);
    }
    std::vector<ExitWays> out;
    for (const Exit& e : exits) {
        LegFigures f;
        // The step out is stored in the exit and not in the chain of parents, so it is counted
        // beforehand.
        f.steps = 1;
        std::string moves(1, move_letter(false, e.how.dir));
        // Goes back from the last state to the start, whose parent is -1, so letters and pushes
        // gather in reverse. A walk of right, right and out to the top is built as \"URR\" and
        // turned into \"RRU\" below.
        for (int cur = e.last; search.came(cur).first >= 0;) {
            const auto& [prev, how] = search.came(cur);
            moves += how.kind == 'b' ? 'B' : move_letter(how.kind == 'p', how.dir);
            if (how.kind == 's') ++f.steps;
            if (how.kind == 'p') ++f.pushes, f.push_list.emplace_back(how.at, dir_name(how.dir));
            if (how.kind == 'b') ++f.bombs;
            cur = prev;
        }
        std::reverse(f.push_list.begin(), f.push_list.end());
        f.moves.assign(moves.rbegin(), moves.rend());
        // Listed in the order each visits the tiles, not in the order the player took them.
        each(start.items & ~e.items,
             [&](Tile t) { f.picked.emplace_back(t, g.item_kind[static_cast<std::size_t>(cell(t))]); });
        // The step out moves no stone and breaks none, so the last state shows the room as it is
        // left behind.
        const RoomState& end = search.state(e.last);
        Way way{e.cost, end.stones, end.breakables, e.items, e.used, f};
        auto group =
            std::find_if(out.begin(), out.end(), [&](const ExitWays& x) { return x.stair == e.stair && x.at == e.at; });
        if (group == out.end()) {
            out.push_back({e.stair, e.at, {}});
            group = out.end() - 1;
        }
        group->ways.push_back(way);
    }
    return out;
}

// A room as a route has left it: its stones and cracked stones.
struct Changed {
    int room;
    TileSet stones, breakables;
    // std::bitset has no less-than, so the sets are compared in packed form; std::set needs that
    // order.
    auto tie() const { return std::make_tuple(room, pack(stones), pack(breakables)); }
    bool operator<(const Changed& o) const { return tie() < o.tie(); }
    bool operator==(const Changed& o) const { return tie() == o.tie(); }
};

// A floor's pickups taken, one bit each.
constexpr std::size_t MAX_PICKUPS = 512;
using Taken = std::array<unsigned long long, MAX_PICKUPS / 64>;

// Pickup 70 is bit 6 of word 1. The number must be below MAX_PICKUPS, which solve checks before it
// takes one.
bool holds(const Taken& t, int i) { return (t[static_cast<std::size_t>(i) / 64] >> (i % 64)) & 1ULL; }
void take(Taken& t, int i) { t[static_cast<std::size_t>(i) / 64] |= 1ULL << (i % 64); }
// True when every pickup in part is in whole too; equal sets count as well.
bool within(const Taken& part, const Taken& whole) {
    for (std::size_t w = 0; w < part.size(); ++w)
        if (part[w] & ~whole[w]) return false;
    return true;
}

struct FloorState {
    int room;
    Tile entry;
    // The pickups taken, by their number on the floor (`FloorSolver::pickup`).
    Taken taken{};
    int used = 0;
    // Only rooms that differ from their design, each at most once. The set is sorted, so two
    // routes that changed the same rooms in a different order compare equal and hash alike.
    std::set<Changed> world;
    auto tie() const { return std::tie(room, entry, taken, used, world); }
    bool operator==(const FloorState& o) const { return tie() == o.tie(); }
};

struct FloorStateHash {
    std::size_t operator()(const FloorState& s) const {
        std::size_t h = static_cast<std::size_t>(s.room * 4096 + cell(s.entry) * 32 + s.used);
        for (unsigned long long word : s.taken) h = mix(h, word);
        for (const Changed& w : s.world) {
            const auto [room, stones, breakables] = w.tie();
            h = mix(
                mix(mix(mix(mix(h, static_cast<unsigned long long>(room)), stones.low), stones.high), breakables.low),
                breakables.high);
        }
        return h;
    }
};

struct FloorSolver {
    std::string name;
    std::vector<std::string> room_names;
    std::vector<Facts> rooms;
    std::vector<std::string> floor_names;
    // Each pickup the search keeps track of, numbered over the floor: room -> cell -> number.
    std::vector<std::array<int, CELLS>> pickup;
    std::vector<std::string> pickup_kind;
    // Keyed by room, entry cell, stones, cracked stones, pickups left, then keys, boss keys and
    // bombs as cut down in solve.
    std::map<std::tuple<int, int, Packed, Packed, Packed, int, int, int>, std::vector<ExitWays>> cache;

    // Gives -1 for a name that no room of this floor has; solve drops such a door.
    int room_index(const std::string& room) const {
        const auto at = std::find(room_names.begin(), room_names.end(), room);
        return at == room_names.end() ? -1 : static_cast<int>(at - room_names.begin());
    }

    // Names are compared as text: from floor \"F1\" a stair to \"F2\" leads on, while one from
    // \"F2\" back to \"F1\" does not. A target that is no known floor counts only if it is
    // \"exit\".
    bool goal(const std::string& target) const {
        return target == "exit" ||
               (std::find(floor_names.begin(), floor_names.end(), target) != floor_names.end() && target > name);
    }

    std::optional<std::vector<Leg>> solve(bool use_bombs) {
        int first = -1, players = 0;
        for (std::size_t i = 0; i < rooms.size(); ++i)
            if (rooms[i].grid.player) first = static_cast<int>(i), ++players;
        // The search needs a single starting point, so no room or several rooms with a player give
        // no route.
        if (players != 1) return std::nullopt;
        // Pickups that matter: keys, boss keys, bombs when blasting, and every
        // pickup of a room with movable stones (a pickup stops a stone).
        std::vector<TileSet> tracked(rooms.size());
        for (std::size_t i = 0; i < rooms.size(); ++i) {
            const Grid& g = rooms[i].grid;
            each(g.items, [&](Tile t) {
                const std::string& kind = g.item_kind[static_cast<std::size_t>(cell(t))];
                if (kind == "KEY" || kind == "BOSSKEY" || (use_bombs && kind == "BOMB") || g.stones.any())
                    put(tracked[i], t);
            });
        }
        // Cells without a tracked pickup stay 0, which is also the number of the first pickup, so
        // this table may be read only for tracked cells.
        pickup.assign(rooms.size(), {});
        pickup_kind.clear();
        for (std::size_t i = 0; i < rooms.size(); ++i)
            each(tracked[i], [&](Tile t) {
                pickup[i][static_cast<std::size_t>(cell(t))] = static_cast<int>(pickup_kind.size());
                pickup_kind.push_back(rooms[i].grid.item_kind[static_cast<std::size_t>(cell(t))]);
            });
        if (pickup_kind.size() > MAX_PICKUPS)
            throw SolveError("too many pickups to search (over " + std::to_string(MAX_PICKUPS) + ")");
        CheapestFirst<FloorState, FloorState, FloorStateHash, Leg> search;
        const FloorState start{first, *rooms[static_cast<std::size_t>(first)].grid.player, {}, 0, {}};
        search.reach(start, start, {0, 0}, -1, {});
        struct Held {
            Taken taken;
            int bombs, boss;
        };
        // For each room, entry tile and set of changed rooms, the holdings that were already
        // searched on from there.
        std::map<std::tuple<int, Tile, std::set<Changed>>, std::vector<Held>> settled;
        Cost cost;
        for (int si; (si = search.next(cost)) >= 0;) {
            // A copy, because the reach at the end of the loops may move the stored states while
            // st is still in use.
            const FloorState st = search.state(si);
            int keys = 0, boss = 0, bombs = -st.used;
            for (std::size_t i = 0; i < pickup_kind.size(); ++i) {
                if (!holds(st.taken, static_cast<int>(i))) continue;
                const std::string& kind = pickup_kind[i];
                keys += kind == "KEY";
                boss += kind == "BOSSKEY";
                bombs += kind == "BOMB";
            }
            // A state whose room situation was already reached with at least
            // these pickups and bombs in hand, at lower cost, leads nowhere new.
            auto& place = settled[{st.room, st.entry, st.world}];
            // States come out in order of cost, so whatever is in place cost no more than this
            // one. An earlier visit with pickups {1, 2} and 1 bomb rules out a later one with {1}
            // and no bomb, but only if both hold the same number of boss keys.
            const bool dominated = std::any_of(place.begin(), place.end(), [&](const Held& o) {
                return o.boss == boss && o.bombs >= bombs && within(st.taken, o.taken);
            });
            if (dominated) continue;
            place.push_back({st.taken, bombs, boss});
            const Facts& facts = rooms[static_cast<std::size_t>(st.room)];
            // The room starts as designed unless this route has changed it.
            TileSet stones = facts.grid.stones, brk = facts.grid.breakables;
            for (const Changed& w : st.world)
                if (w.room == st.room) stones = w.stones, brk = w.breakables;
            TileSet items;
            each(tracked[static_cast<std::size_t>(st.room)], [&](Tile t) {
                if (!holds(st.taken, pickup[static_cast<std::size_t>(st.room)][static_cast<std::size_t>(cell(t))]))
                    put(items, t);
            });
            // What the room's search depends on: more keys than its dearest
            // door, boss keys without a boss door, bombs without cracked
            // stones change nothing in it.
            const int k_in = std::min(keys, facts.max_keys);
            const int b_in = facts.has_boss_door ? boss : 0;
            const int bombs_in = use_bombs && brk.any() ? bombs : 0;
            const auto ckey =
                std::make_tuple(st.room, cell(st.entry), pack(stones), pack(brk), pack(items), k_in, b_in, bombs_in);
            auto cached = cache.find(ckey);
            if (cached == cache.end())
                cached = cache
                             .emplace(ckey, room_search(facts, {st.entry, stones, brk, items, 0}, k_in, b_in, bombs_in,
                                                        use_bombs))
                             .first;
            for (const ExitWays& ex : cached->second) {
                for (const Way& way : ex.ways) {
                    // The room stays -1 until the door's target is known to exist; a way out by a
                    // stair never needs it.
                    FloorState ns{-1, {}, st.taken, st.used + way.used, {}};
                    each(items & ~way.items, [&](Tile t) {
                        take(ns.taken, pickup[static_cast<std::size_t>(st.room)][static_cast<std::size_t>(cell(t))]);
                    });
                    for (const Changed& w : st.world)
                        if (w.room != st.room) ns.world.insert(w);
                    // A room whose stones are back where they began is not recorded, so its state
                    // equals that of a route that never touched them.
                    if (way.stones != facts.grid.stones || way.breakables != facts.grid.breakables)
                        ns.world.insert({st.room, way.stones, way.breakables});
                    // The parts add up separately: {0, 20} and {1, 5} make {1, 25}, which ranks
                    // behind {0, 90}.
                    const Cost ncost{cost.first + way.cost.first, cost.second + way.cost.second};
                    Leg leg{room_names[static_cast<std::size_t>(st.room)],
                            st.entry,
                            ex.stair,
                            {},
                            {},
                            way.figures.steps,
                            way.figures.pushes,
                            way.figures.bombs,
                            way.figures.picked,
                            way.figures.push_list,
                            way.figures.moves};
                    // A stair that does not lead on is ignored. The first one that does ends the
                    // search: its leg is followed by those that led to this state, back to the
                    // start, and the list is then turned round.
                    if (ex.stair) {
                        const std::string& target = facts.grid.stair_target[static_cast<std::size_t>(cell(ex.at))];
                        if (!goal(target)) continue;
                        leg.to = target;
                        std::vector<Leg> legs{leg};
                        for (int cur = si; search.came(cur).first >= 0; cur = search.came(cur).first)
                            legs.push_back(search.came(cur).second);
                        std::reverse(legs.begin(), legs.end());
                        return legs;
                    }
                    const GridDoor* door = facts.grid.door_at(ex.at);
                    const int target = room_index(door->target);
                    const Tile a = arrival(ex.at);
                    // The way counts only if the target room exists and has a door tile where the
                    // player would arrive.
                    if (target < 0 || !has(rooms[static_cast<std::size_t>(target)].grid.door_tiles, a)) continue;
                    ns.room = target;
                    ns.entry = a;
                    leg.to = door->target;
                    leg.arrives = a;
                    search.reach(ns, ns, ncost, si, leg);
                }
            }
        }
        return std::nullopt;
    }
};

// format must take two strings and an int, in that order. Text over 255 characters is cut off, so
// describe adds its tail of any length afterwards.
std::string printf_string(const char* format, const std::string& a, const std::string& b, int c) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, a.c_str(), b.c_str(), c);
    return buffer;
}

}  // namespace

// A leg reads like \"leg room01 6 4 RRU door:room02\": room, entry x and y, moves, and the way
// out.
std::vector<std::string> Route::script() const {
    std::vector<std::string> lines{"floor " + floor};
    for (const Leg& l : legs)
        lines.push_back("leg " + l.room + " " + std::to_string(l.entry.x) + " " + std::to_string(l.entry.y) + " " +
                        l.moves + " " + (l.by_stair ? "stair:" : "door:") + l.to);
    return lines;
}

// One entry for each room, in the order of first visits, so a route through A, B and A again gives
// two.
std::vector<std::pair<std::string, Tile>> Route::first_entries() const {
    std::vector<std::pair<std::string, Tile>> out;
    for (const Leg& l : legs)
        if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.first == l.room; }))
            out.emplace_back(l.room, l.entry);
    return out;
}

std::vector<std::string> Route::describe() const {
    std::vector<std::string> lines;
    std::string path;
    for (const Leg& l : legs) {
        // A name of \"room\" and two more characters is cut to those two: \"room03\" shows as
        // \"03\", other names stay whole.
        const bool short_name = l.room.rfind("room", 0) == 0 && l.room.size() == 6;
        path += (path.empty() ? "" : " > ") + (short_name ? l.room.substr(4) : l.room);
    }
    lines.push_back("floor " + floor + ": route " + path);
    for (const Leg& l : legs) {
        std::vector<std::string> what;
        std::string text;
        if (!l.picked.empty()) {
            text = "takes ";
            for (std::size_t i = 0; i < l.picked.size(); ++i)
                text += (i ? ", " : "") + l.picked[i].second + " at " + show(l.picked[i].first);
            what.push_back(text);
        }
        if (!l.push_list.empty()) {
            text = "pushes ";
            for (std::size_t i = 0; i < l.push_list.size(); ++i)
                text += (i ? ", " : "") + show(l.push_list[i].first) + " " + l.push_list[i].second;
            what.push_back(text);
        }
        if (l.bombs) what.push_back("lays " + std::to_string(l.bombs) + " bomb(s)");
        std::string tail = l.by_stair ? "stair to " + l.to : "door to " + l.to;
        if (!what.empty()) {
            tail += "; ";
            for (std::size_t i = 0; i < what.size(); ++i) tail += (i ? "; " : "") + what[i];
        }
        lines.push_back(printf_string("  %-8s in at %-8s %3d steps, out by ", l.room, show(l.entry), l.steps) + tail);
    }
    // Legs count every pass through a room, while this counts each room once.
    std::size_t rooms = first_entries().size();
    lines.push_back("floor " + floor + ": critical path " + std::to_string(steps) + " steps, " +
                    std::to_string(pushes) + " pushes, " + std::to_string(bombs) + " bomb(s), " +
                    std::to_string(legs.size()) + " room passes, " + std::to_string(rooms) + " rooms");
    return lines;
}

std::optional<Route> solve_floor(const std::string& name, const std::vector<Room>& rooms,
                                 const std::vector<std::string>& floor_names) {
    FloorSolver fs;
    fs.name = name;
    fs.floor_names = floor_names;
    for (const Room& r : rooms) {
        fs.room_names.push_back(r.name);
        fs.rooms.push_back(room_facts(r));
    }
    // Blasting is tried only when no route was found without it, so a route from the second round
    // is one that needs bombs.
    for (bool use_bombs : {false, true}) {
        // The cache key does not hold use_bombs, so results of the first round would be taken for
        // those of the second.
        fs.cache.clear();
        if (auto legs = fs.solve(use_bombs)) {
            Route route{name, *legs, use_bombs};
            for (const Leg& l : route.legs) route.steps += l.steps, route.pushes += l.pushes, route.bombs += l.bombs;
            return route;
        }
    }
    return std::nullopt;
}

namespace {

// One line of the floor's numbers: rooms, enemies by kind, pickups that
// count, and the critical path's length.
std::string figures(const std::string& floor, const std::vector<Room>& rooms, const std::optional<Route>& route) {
    std::map<std::string, int> enemies, items;
    int all_enemies = 0;
    for (const Room& r : rooms) {
        for (const Thing* e : r.of("ENEMY")) ++enemies[e->sub], ++all_enemies;
        for (const Thing* i : r.of("ITEM")) ++items[i->sub];
    }
    std::string kinds;
    // A fixed order, with kinds that do not occur shown as 0, since the map makes a zero for them.
    // An enemy of another kind would count in the total only.
    for (const char* kind : {"SABER", "ARCHER", "SHIELDER"}) {
        std::string word = kind;
        // The shift by letter distance works for the capitals A to Z, which is all these three
        // words hold.
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return static_cast<char>(c - 'A' + 'a'); });
        kinds +=
            (kinds.empty() ? "" : ", ") + std::to_string(enemies[kind]) + " " + word + (enemies[kind] != 1 ? "s" : "");
    }
    const std::string path = route ? "critical path " + std::to_string(route->steps) + " steps + " +
                                         std::to_string(route->pushes) + " pushes"
                                   : "no route";
    return "floor " + floor + ": " + std::to_string(rooms.size()) + " rooms; " + std::to_string(all_enemies) +
           " enemies (" + kinds + "); " + std::to_string(items["KEY"]) + " keys, " + std::to_string(items["BOSSKEY"]) +
           " boss keys, " + std::to_string(items["BOMB"]) + " bombs, " + std::to_string(items["HPUP"]) + " hearts; " +
           path;
}

}  // namespace

SolveReport solve(const Floors& floors, bool moves) {
    SolveReport report;
    // Collected before any floor is solved, because goal must know the later floors as well.
    std::vector<std::string> names;
    for (const auto& [name, rooms] : floors) names.push_back(name);
    for (const auto& [name, rooms] : floors) {
        // Counts lines rather than rooms, so two PLAYER lines in a single room are caught here as
        // well.
        std::size_t players = 0;
        for (const Room& r : rooms) players += r.of("PLAYER").size();
        if (players != 1) {
            report.lines.push_back("ERROR: floor " + name + ": needs exactly one PLAYER line, has " +
                                   std::to_string(players));
            ++report.errors;
            continue;
        }
        std::optional<Route> route;
        // A floor that fails adds its error line and the loop goes on, so one report covers every
        // floor.
        try {
            route = solve_floor(name, rooms, names);
        } catch (const SolveError& e) {
            report.lines.push_back("ERROR: floor " + name + ": " + e.what());
            ++report.errors;
            continue;
        }
        if (!route) {
            report.lines.push_back("ERROR: floor " + name +
                                   " cannot be finished: no way from the player to a stair that leads on");
            ++report.errors;
            continue;
        }
        const std::vector<std::string> lines = moves ? route->script() : route->describe();
        report.lines.insert(report.lines.end(), lines.begin(), lines.end());
        // With moves set, a solved floor gives its script lines alone, without figures or notes
        // between them.
        if (moves) continue;
        report.lines.push_back(figures(name, rooms, route));
        if (route->bombs_needed)
            report.lines.push_back("note: floor " + name + " can be finished only by blasting cracked stones: " +
                                   std::to_string(route->bombs) + " bomb(s) needed");
    }
    report.lines.push_back(std::to_string(floors.size()) +
                           " floor(s): " + (report.errors ? std::to_string(report.errors) + " error(s)" : "OK"));
    return report;
}

}  // namespace level
