#include "util/path_finder.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/random.hpp"
#include "util/grid.hpp"

namespace {

constexpr int GRID_WIDTH = grid::COLUMNS;
constexpr int GRID_HEIGHT = grid::ROWS;

// A set of points. The grid and the fence one tile around it are a flat
// table; anything farther out (never met in a fenced room) goes to a list.
class PointSet {
public:
    bool contains(const Point& p) const {
        if (const int slot = slot_of(p); slot >= 0) return table_[static_cast<std::size_t>(slot)];
        return std::find(far_.begin(), far_.end(), p) != far_.end();
    }
    void insert(const Point& p) {
        if (const int slot = slot_of(p); slot >= 0) {
            table_[static_cast<std::size_t>(slot)] = true;
        } else if (!contains(p)) {
            far_.push_back(p);
        }
    }

private:
    static constexpr int SPAN_X = GRID_WIDTH + 2;
    static constexpr int SPAN_Y = GRID_HEIGHT + 2;
    static int slot_of(const Point& p) {
        const int x = p.x + 1;
        const int y = p.y + 1;
        if (x < 0 || x >= SPAN_X || y < 0 || y >= SPAN_Y) return -1;
        return y * SPAN_X + x;
    }
    std::array<bool, SPAN_X * SPAN_Y> table_{};
    std::vector<Point> far_;
};

// The four tiles next to `p`, in a fresh random order on every call.
std::array<Point, 4> shuffled_neighbours(const Point& p) {
    std::vector<Point> around{{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
    Random::shuffle(around);
    return {around[0], around[1], around[2], around[3]};
}

// The facing that looks from `from` toward `to`: sideways first, then up or
// down; up when the two are the same tile.
int facing_towards(const Point& from, const Point& to) {
    if (from.x > to.x) return 3;
    if (from.x < to.x) return 1;
    if (from.y > to.y) return 0;
    if (from.y < to.y) return 2;
    return 0;
}

bool is_goal(const Point& p, const Point& target, int distance) {
    return (p.x == target.x && std::abs(p.y - target.y) == distance) ||
           (p.y == target.y && std::abs(p.x - target.x) == distance);
}

}  // namespace

std::vector<Point> get_border_with_obstacles(const std::vector<Point>& obstacles, const std::vector<Point>& doors) {
    auto is_door = [&doors](const Point& p) { return std::find(doors.begin(), doors.end(), p) != doors.end(); };
    std::vector<Point> fenced = obstacles;
    for (const int row : {0, GRID_HEIGHT - 1}) {
        const int beyond = row == 0 ? -1 : GRID_HEIGHT;
        for (int x = 0; x < GRID_WIDTH; ++x) {
            const Point wall{x, row};
            fenced.push_back(is_door(wall) ? Point{x, beyond} : wall);
        }
    }
    for (const int column : {0, GRID_WIDTH - 1}) {
        const int beyond = column == 0 ? -1 : GRID_WIDTH;
        for (int y = 0; y < GRID_HEIGHT; ++y) {
            const Point wall{column, y};
            fenced.push_back(is_door(wall) ? Point{beyond, y} : wall);
        }
    }
    return fenced;
}

std::optional<std::vector<Action>> find_path(const Entity& source, const Point& target,
                                             const std::vector<Point>& obstacles, int distance) {
    const Point start{source.x, source.y};
    PointSet blocked;
    for (const Point& p : obstacles) blocked.insert(p);

    // Every known point in the order it became known, with the index of the
    // point it was first reached from (-1 for the start).
    std::vector<Point> known{start};
    std::vector<int> reached_from{-1};
    PointSet known_set;
    known_set.insert(start);

    // Pass by pass, each pass adds exactly the points one step farther out, so
    // only the previous pass's points can reach new ones.
    std::size_t previous_pass_begin = 0;
    int found = -1;
    for (bool first_pass = true;; first_pass = false) {
        const std::size_t previous_pass_end = known.size();
        std::vector<int> new_points;
        if (first_pass) new_points.push_back(0);
        for (std::size_t i = previous_pass_begin; i < previous_pass_end; ++i) {
            for (const Point& next : shuffled_neighbours(known[i])) {
                if (known_set.contains(next) || blocked.contains(next)) continue;
                known_set.insert(next);
                known.push_back(next);
                reached_from.push_back(static_cast<int>(i));
                new_points.push_back(static_cast<int>(known.size() - 1));
            }
        }
        // Among equally near goal tiles, pick one at random.
        Random::shuffle(new_points);
        for (const int candidate : new_points) {
            if (is_goal(known[static_cast<std::size_t>(candidate)], target, distance)) {
                found = candidate;
                break;
            }
        }
        if (found >= 0 || known.size() == previous_pass_end) break;
        previous_pass_begin = previous_pass_end;
    }
    if (found < 0) return std::nullopt;

    std::vector<Point> way;
    for (int at = found; reached_from[static_cast<std::size_t>(at)] >= 0;
         at = reached_from[static_cast<std::size_t>(at)]) {
        way.push_back(known[static_cast<std::size_t>(at)]);
    }
    std::reverse(way.begin(), way.end());

    std::vector<Action> actions;
    Point here = start;
    int facing = source.facing;
    for (const Point& cell : way) {
        const int next_facing = facing_towards(here, cell);
        if (next_facing != facing) actions.push_back({ActionType::TURN, next_facing});
        actions.push_back({ActionType::MOVE, std::nullopt});
        here = cell;
        facing = next_facing;
    }
    if (actions.empty()) {
        // Already where it should stand: only face the target.
        const int toward_target = facing_towards(start, target);
        if (toward_target != source.facing) actions.push_back({ActionType::TURN, toward_target});
    }
    return actions;
}
