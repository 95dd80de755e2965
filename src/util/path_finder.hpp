#pragma once

#include <optional>
#include <vector>

// How an enemy finds its way to a tile from which it can strike: a
// breadth-first search over bare tile coordinates that knows nothing of
// sprites. Ties between equally short ways are broken at random, so enemies
// do not all walk the same predictable lanes.

// A tile. Points just outside the 13 x 9 grid (x -1 or 13, y -1 or 9) fence
// the door openings.
struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A tile with a facing number: 0 up, 1 right, 2 down, 3 left.
struct Entity {
    int x = 0;
    int y = 0;
    int facing = 0;
};

enum class ActionType { MOVE = 0, TURN = 1 };

// One step of a way: a TURN to the facing `direction`, or a MOVE one tile
// ahead in the facing that holds at that point of the way.
struct Action {
    ActionType type = ActionType::MOVE;
    std::optional<int> direction;
    bool operator==(const Action&) const = default;
};

// The obstacles followed by the room's outer ring of wall. A door centre in
// the ring stays open, and the tile just beyond it is fenced instead, so a
// way may end in a doorway but never leaves the room.
std::vector<Point> get_border_with_obstacles(const std::vector<Point>& obstacles, const std::vector<Point>& doors = {});

// The shortest way from `source` to a tile in the target's row or column
// exactly `distance` tiles from it, as turns and steps; nothing when no such
// tile can be reached. The obstacles must fence the source in (the border
// above does). Already on such a tile: no steps, at most one turn to face
// the target.
std::optional<std::vector<Action>> find_path(const Entity& source, const Point& target,
                                             const std::vector<Point>& obstacles, int distance = 0);
