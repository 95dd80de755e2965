/*
 * Turns a parsed room into sets of tiles and searches the ways its movable stones can be pushed
 * about. of_room builds the Grid once; region, push and ports then judge whatever arrangement the
 * caller passes in, so a search leaves the Grid unchanged. explore numbers each new situation, and
 * the number is its position in situations, regions, parent and edges alike. The functions after
 * it only walk that finished graph.
 */
#include "level/grid.hpp"

#include <deque>

namespace level {

// With a count of 1 and two keys of the right sort in hand, a plain door opens but a boss door
// stays shut.
bool door_opens(const std::string& kind, int count, int keys, int boss_keys) {
    if (kind == "BOSSDOOR") return boss_keys == count;
    return keys >= count;
}

Grid Grid::of_room(const Room& room) {
    Grid g;
    g.name = room.name;
    for (const Thing& t : room.things) {
        if (t.kind == "ENTITY" && t.sub == "STONE") put(g.walls, t.at);
        if (t.kind == "ENTITY" && t.sub == "BREAKABLE") put(g.breakables, t.at);
        if (t.kind == "ENTITY" && t.sub == "MOVEABLE") put(g.stones, t.at);
        if (t.kind == "ITEM") {
            put(g.items, t.at);
            g.item_kind[static_cast<std::size_t>(cell(t.at))] = t.sub;
        }
        if (t.kind == "STAIR") {
            put(g.stairs, t.at);
            g.stair_target[static_cast<std::size_t>(cell(t.at))] = t.target;
        }
        if (t.kind == "PLAYER" && !g.player) g.player = t.at;
        if (t.kind == "ENEMY") g.enemies.emplace_back(t.sub, t.at);
    }
    for (const Thing& d : room.doors) {
        g.doors.push_back({d.sub, d.kind, d.target, d.count, d.centre});
        put(g.door_tiles, d.centre);
    }
    // Needs walls and door_tiles filled in first: a ring tile opens only as a door's centre, and a
    // fixed stone closes even that. Cracked and movable stones are left to walkable, which is told
    // how they lie.
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if ((!on_ring({x, y}) || has(g.door_tiles, {x, y})) && !has(g.walls, {x, y})) put(g.open, {x, y});
    return g;
}

const GridDoor* Grid::door_at(Tile t) const {
    for (const GridDoor& d : doors)
        if (d.centre == t) return &d;
    return nullptr;
}

std::optional<TileSet> Grid::push(Tile stone, Tile d, const TileSet& at_stones, const TileSet& at_breakables,
                                  const TileSet& at_items) const {
    const Tile beyond = step(stone, d);
    if (!walkable(beyond, at_stones, at_breakables) || has(at_items, beyond) || has(stairs, beyond))
        return std::nullopt;
    TileSet after = at_stones;
    drop(after, stone);
    put(after, beyond);
    return after;
}

// flood takes in start without testing it, so a region always has a lowest tile for explore to
// use.
TileSet Grid::region(Tile start, const TileSet& at_stones, const TileSet& at_breakables, bool through_stairs) const {
    return flood(start,
                 [&](Tile t) { return walkable(t, at_stones, at_breakables) && (through_stairs || !has(stairs, t)); });
}

TileSet Grid::ports(const TileSet& reg, const TileSet& at_items) const {
    TileSet out = reg & (door_tiles | at_items);
    // The walk stops short of stairs, so they are missing from reg and are looked for one step
    // beyond its tiles.
    each(reg, [&](Tile t) {
        for (Tile d : DIRS)
            if (has(stairs, step(t, d))) put(out, step(t, d));
    });
    return out;
}

std::optional<int> Explored::start_of(Tile entrance) const {
    for (const auto& [tile, k] : starts)
        if (tile == entrance) return k;
    return std::nullopt;
}

Explored explore(const Grid& grid, const std::vector<Tile>& entrances, const TileSet& breakables,
                 const ExploreOptions& options) {
    Explored ex;
    std::deque<int> todo;
    // Where exactly the player stands does not matter, only the ground joined to that tile, so the
    // region's lowest tile stands for all of it. A situation met again gets just another edge; its
    // parent stays the first one found.
    const auto add = [&](const TileSet& stones, const TileSet& items, Tile tile, int prev, Action action) {
        TileSet reg = grid.region(tile, stones, breakables);
        Situation s{stones, items, cell(least(reg))};
        // The new number is the size before the push_backs below, so the four vectors must grow
        // together or numbers and entries drift apart.
        auto [at, fresh] = ex.index.try_emplace(s, static_cast<int>(ex.situations.size()));
        if (fresh) {
            ex.situations.push_back(s);
            ex.regions.push_back(reg);
            ex.parent.emplace_back(prev, action);
            ex.edges.emplace_back();
            todo.push_back(at->second);
        }
        if (prev >= 0) ex.edges[static_cast<std::size_t>(prev)].push_back(at->second);
        return at->second;
    };
    for (Tile e : entrances) {
        if (has(grid.stones, e)) continue;
        const int k = add(grid.stones, grid.items, e, -1, {Action::ENTER, e, {}});
        bool known = false;
        for (auto& [tile, first] : ex.starts)
            if (tile == e) first = k, known = true;
        if (!known) ex.starts.emplace_back(e, k);
    }
    while (!todo.empty()) {
        // Checked as each situation is taken up, so the total can pass the limit by what the
        // previous one added.
        if (ex.situations.size() > options.limit)
            throw TooManyStates("too many stone positions to search (over " + std::to_string(options.limit) + ")");
        const int k = todo.front();
        todo.pop_front();
        // Copies, not references: add appends to these vectors, and a reallocation would leave
        // references dangling.
        const TileSet stones = ex.situations[static_cast<std::size_t>(k)].stones;
        const TileSet items = ex.situations[static_cast<std::size_t>(k)].items;
        const TileSet reg = ex.regions[static_cast<std::size_t>(k)];
        each(reg, [&](Tile t) {
            for (Tile d : DIRS) {
                const Tile s = step(t, d);
                if (!has(stones, s)) continue;
                if (auto after = grid.push(s, d, stones, breakables, items))
                    add(*after, items, t, k, {Action::PUSH, s, d});
            }
        });
        if (options.take) {
            // Pickups do not block walking, so the region stays as it was; the gain is that stones
            // may now slide onto the emptied tile.
            each(reg & items, [&](Tile t) {
                TileSet left = items;
                drop(left, t);
                add(stones, left, t, k, {Action::TAKE, t, {}});
            });
        }
        // One door centre in reach is enough to leave by; key counts are not looked at. Doors
        // inside the region are skipped, since the player can already walk to them.
        if (options.come_back && (reg & grid.door_tiles).any()) {
            for (const GridDoor& d : grid.doors)
                if (!has(reg, d.centre) && !has(stones, d.centre))
                    add(stones, items, d.centre, k, {Action::ENTER, d.centre, {}});
        }
    }
    return ex;
}

std::vector<bool> reachable_from(const Explored& ex, const std::vector<int>& starts) {
    std::vector<bool> seen(ex.situations.size());
    std::vector<int> todo;
    for (int s : starts)
        if (!seen[static_cast<std::size_t>(s)]) seen[static_cast<std::size_t>(s)] = true, todo.push_back(s);
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        for (int n : ex.edges[static_cast<std::size_t>(k)])
            if (!seen[static_cast<std::size_t>(n)]) seen[static_cast<std::size_t>(n)] = true, todo.push_back(n);
    }
    return seen;
}

// Follows the edges backwards from the goal, so one pass answers for every situation. goal needs
// one entry per situation, and its own members count as still reaching.
std::vector<bool> still_reaching(const Explored& ex, const std::vector<bool>& goal) {
    std::vector<std::vector<int>> back(ex.situations.size());
    for (std::size_t k = 0; k < ex.edges.size(); ++k)
        for (int n : ex.edges[k]) back[static_cast<std::size_t>(n)].push_back(static_cast<int>(k));
    std::vector<bool> good = goal;
    std::vector<int> todo;
    for (std::size_t k = 0; k < good.size(); ++k)
        if (good[k]) todo.push_back(static_cast<int>(k));
    while (!todo.empty()) {
        const int k = todo.back();
        todo.pop_back();
        for (int p : back[static_cast<std::size_t>(k)])
            if (!good[static_cast<std::size_t>(p)]) good[static_cast<std::size_t>(p)] = true, todo.push_back(p);
    }
    return good;
}

std::vector<std::pair<int, Tile>> locks(const Explored& ex, const Grid& grid, bool first_only) {
    std::vector<TileSet> ports;
    TileSet wanted;
    for (std::size_t k = 0; k < ex.situations.size(); ++k) {
        ports.push_back(grid.ports(ex.regions[k], ex.situations[k].items));
        wanted |= ports.back();
    }
    std::vector<std::pair<int, Tile>> out;
    each(wanted, [&](Tile p) {
        if (first_only && !out.empty()) return;
        std::vector<bool> goal(ex.situations.size());
        // A taken pickup is gone from the ports, so the second half keeps taking it from looking
        // like losing it.
        for (std::size_t k = 0; k < goal.size(); ++k)
            goal[k] = has(ports[k], p) || (has(grid.items, p) && !has(ex.situations[k].items, p));
        const std::vector<bool> good = still_reaching(ex, goal);
        for (std::size_t k = 0; k < good.size(); ++k) {
            if (!good[k]) {
                out.emplace_back(static_cast<int>(k), p);
                break;
            }
        }
    });
    return out;
}

// Follows parents back to the entrance's -1, then reverses. Breadth-first numbering makes this a
// shortest list of actions; a negative k gives an empty one.
std::vector<Action> actions_to(const Explored& ex, int k) {
    std::vector<Action> acts;
    while (k >= 0) {
        acts.push_back(ex.parent[static_cast<std::size_t>(k)].second);
        k = ex.parent[static_cast<std::size_t>(k)].first;
    }
    return {acts.rbegin(), acts.rend()};
}

}  // namespace level
