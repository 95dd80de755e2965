/*
 * Makes random stone puzzles and keeps those that pass a chain of tests, cheapest first.
 * find_puzzles draws a layout, puzzle turns it into a Grid without doors or stairs, and
 * fewest_pushes measures the shortest solution. The same search, with all stones but one held
 * fixed, then shows whether a single stone would do. unspoilable comes last and uses explore to
 * look at every arrangement the player can bring about.
 */
#include "level/puzzles.hpp"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <random>

#include "level/grid.hpp"

namespace level {

namespace {

Grid puzzle(const TileSet& walls, const TileSet& stones, Tile goal) {
    Grid g;
    g.walls = walls;
    g.stones = stones;
    // The goal stands for the pickup or stair a puzzle guards: no stone slides onto it.
    put(g.items, goal);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (!on_ring({x, y}) && !has(walls, {x, y})) put(g.open, {x, y});
    return g;
}

struct Solution {
    int pushes;
    int stones_moved;
};

// Fewest pushes from start to stand on goal, and how many stones they move;
// `fixed` names starting stones that may not move.
std::optional<Solution> fewest_pushes(const Grid& g, Tile start, Tile goal, const TileSet& fixed = {}) {
    struct Node {
        TileSet stones;
        TileSet region;
        std::map<int, int> identity;  // cell -> the cell the stone on it started on
        int pushes;
        TileSet moved;  // starting cells of the stones moved
    };
    std::map<std::pair<std::string, int>, bool> seen;
    // Two nodes are the same when the stones cover the same cells and the player has the same
    // ground, whichever stone is where. The first path to such a position is kept, and its moved
    // stones are the ones counted.
    const auto key = [](const TileSet& stones, const TileSet& region) {
        return std::make_pair(stones.to_string(), cell(least(region)));
    };
    std::deque<Node> todo;
    Node first{g.stones, g.region(start, g.stones, g.breakables), {}, 0, {}};
    each(g.stones, [&](Tile t) { first.identity[cell(t)] = cell(t); });
    seen[key(first.stones, first.region)] = true;
    todo.push_back(first);
    while (!todo.empty()) {
        const Node node = todo.front();
        todo.pop_front();
        // Nodes leave the queue in order of pushes, so the first one that reaches the goal has the
        // fewest; it is 0 when no push is needed.
        if (has(node.region, goal)) return Solution{node.pushes, static_cast<int>(node.moved.count())};
        each(node.region, [&](Tile t) {
            for (Tile d : DIRS) {
                const Tile s = step(t, d);
                if (!has(node.stones, s)) continue;
                // A TileSet cannot tell stones apart, so identity carries each one's starting cell
                // along. A stone pushed from cell a to b and on to c still counts once in moved,
                // and fixed still recognises it.
                const int origin = node.identity.at(cell(s));
                if (fixed.test(static_cast<std::size_t>(origin))) continue;
                const auto after = g.push(s, d, node.stones, g.breakables, g.items);
                if (!after) continue;
                // The player follows the stone onto the tile it left, so the new region grows from
                // s.
                TileSet region = g.region(s, *after, g.breakables);
                if (!seen.emplace(key(*after, region), true).second) continue;
                Node next{*after, region, node.identity, node.pushes + 1, node.moved};
                next.identity.erase(cell(s));
                next.identity[cell(step(s, d))] = origin;
                next.moved.set(static_cast<std::size_t>(origin));
                todo.push_back(next);
            }
        });
    }
    return std::nullopt;
}

// No push can make the goal, or the way back out, unreachable.
bool unspoilable(const Grid& g, Tile start, Tile goal) {
    Explored ex;
    try {
        // Neither taking pickups nor coming back through doors, and at most about 40000
        // situations. A layout too large to search counts as spoilable, since nothing was proved
        // about it.
        ex = explore(g, {start}, g.breakables, {false, false, 40000});
    } catch (const TooManyStates&) {
        return false;
    }
    // Having start in the region means the player can walk back out. One situation from which
    // either target is lost for good rejects the layout.
    for (Tile target : {goal, start}) {
        std::vector<bool> there(ex.situations.size());
        for (std::size_t k = 0; k < there.size(); ++k) there[k] = has(ex.regions[k], target);
        const std::vector<bool> good = still_reaching(ex, there);
        if (std::find(good.begin(), good.end(), false) != good.end()) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> find_puzzles(unsigned seed, int count, int w, int h) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    std::vector<std::string> lines;
    int found = 0;
    for (int tries = 1; found < count && tries <= 100000; ++tries) {
        TileSet walls;
        // The whole inside of the room starts as wall; each zone tile is then opened with a chance
        // of about 78 in 100.
        for (int x = 1; x < W - 1; ++x)
            for (int y = 1; y < H - 1; ++y) put(walls, {x, y});
        std::vector<Tile> zone;
        for (int x = 1; x <= w; ++x)
            for (int y = 1; y <= h; ++y) zone.push_back({x, y});
        for (Tile t : zone)
            if (chance(rng) > 0.22) drop(walls, t);
        // With w 6 and h 4 the entrance lies in row 5, at x 1 to 6, and inside is the tile above
        // it in row 4. Both are opened whatever was drawn.
        const Tile entrance{1 + below(w), 1 + h};
        const Tile inside{entrance.x, entrance.y - 1};
        drop(walls, entrance);
        drop(walls, inside);
        std::vector<Tile> free;
        // The tile inside the entrance takes no stone and no goal, so the way in starts clear.
        for (Tile t : zone)
            if (!has(walls, t) && t != inside) free.push_back(t);
        std::shuffle(free.begin(), free.end(), rng);
        // Two stones in two draws out of three, otherwise three. The shuffled list gives its first
        // tiles to the stones and the next to the goal, hence the one extra tile required.
        const int stones_wanted = below(3) < 2 ? 2 : 3;
        if (static_cast<int>(free.size()) < stones_wanted + 1) continue;
        TileSet stones;
        for (int i = 0; i < stones_wanted; ++i) put(stones, free[static_cast<std::size_t>(i)]);
        const Tile goal = free[static_cast<std::size_t>(stones_wanted)];
        const Grid g = puzzle(walls, stones, goal);
        if (has(g.region(entrance, g.stones, g.breakables), goal)) continue;
        const auto solution = fewest_pushes(g, entrance, goal);
        if (!solution || solution->pushes < 5 || solution->stones_moved < 2) continue;
        // A puzzle one stone alone solves is no puzzle of two stones.
        bool one_stone = false;
        each(stones, [&](Tile s) {
            TileSet others = stones;
            drop(others, s);
            TileSet fixed;
            each(others, [&](Tile o) { fixed.set(static_cast<std::size_t>(cell(o))); });
            one_stone = one_stone || fewest_pushes(g, entrance, goal, fixed).has_value();
        });
        if (one_stone || !unspoilable(g, entrance, goal)) continue;
        ++found;
        lines.push_back("# seed " + std::to_string(seed) + " try " + std::to_string(tries) + ": " +
                        std::to_string(solution->pushes) + " pushes, " + std::to_string(solution->stones_moved) +
                        " stones, entrance " + show(entrance));
        // One row and one column more than the zone, to show the entrance row and the wall on the
        // right: 5 rows of 7 tiles for a 6 x 4 zone.
        for (int y = 1; y <= h + 1; ++y) {
            std::string row = "        ";
            for (int x = 1; x <= w + 1; ++x) {
                const Tile t{x, y};
                row += has(walls, t) ? 'S' : has(stones, t) ? 'M' : t == goal ? 'G' : '.';
            }
            lines.push_back(row);
        }
        lines.push_back("");
    }
    return lines;
}

}  // namespace level
