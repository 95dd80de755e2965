/*
 * Checks find_path and get_border_with_obstacles against a second, simpler reckoning. fewest_steps
 * finds the shortest length by its own search, and walk replays the returned actions to check
 * their form and see where they end. Rooms are 13 x 9 tiles with walls on the outer ring; y grows
 * downwards, and facings 0 to 3 are up, right, down and left. find_path draws from the shared
 * Random generator when ways are equal, so most tests seed it right before the call and repeat
 * over several seeds.
 */
#include "util/path_finder.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>

#include "platform/random.hpp"

namespace {

bool contains(const std::vector<Point>& points, const Point& p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}

// A goal lies in a straight line from the target at exactly `distance`; diagonals do not count,
// and stones in between are not looked at. For target (6, 4) and distance 3 the goals are (3, 4),
// (9, 4), (6, 1) and (6, 7); for distance 0 only the target itself remains.
bool is_goal(const Point& p, const Point& target, int distance) {
    return (p.x == target.x && std::abs(p.y - target.y) == distance) ||
           (p.y == target.y && std::abs(p.x - target.x) == distance);
}

// The fewest steps from `from` to any goal tile, by a plain breadth-first
// search of our own; -1 when none can be reached.
int fewest_steps(const Point& from, const Point& target, const std::vector<Point>& obstacles, int distance) {
    // The map doubles as the set of visited tiles. The queue runs in order of distance, so the
    // first number a tile gets is already its smallest.
    std::map<std::pair<int, int>, int> steps{{{from.x, from.y}, 0}};
    std::deque<Point> queue{from};
    while (!queue.empty()) {
        const Point p = queue.front();
        queue.pop_front();
        const int here = steps[{p.x, p.y}];
        // Tested when a tile leaves the queue, the start included, so a source already on a goal
        // gives 0.
        if (is_goal(p, target, distance)) return here;
        for (const Point& n : {Point{p.x + 1, p.y}, Point{p.x - 1, p.y}, Point{p.x, p.y + 1}, Point{p.x, p.y - 1}}) {
            // Nothing else bounds the search: the obstacles must close off the room, or an
            // unreachable goal would keep it running outwards without end.
            if (contains(obstacles, n) || steps.contains({n.x, n.y})) continue;
            steps[{n.x, n.y}] = here + 1;
            queue.push_back(n);
        }
    }
    return -1;
}

// Walks a way and checks its form as it goes; returns where it ends.
Entity walk(const Entity& source, const std::vector<Action>& actions, const std::vector<Point>& obstacles) {
    Entity at = source;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        if (action.type == ActionType::TURN) {
            EXPECT_TRUE(action.direction.has_value());
            EXPECT_NE(*action.direction, at.facing) << "a turn that changes nothing at action " << i;
            const bool alone = actions.size() == 1;
            // A single turn is the answer for a source already on a goal. In a longer way each
            // turn needs a step right behind it, which rules out two turns in a row as well as a
            // turn at the end.
            const bool before_move = i + 1 < actions.size() && actions[i + 1].type == ActionType::MOVE;
            EXPECT_TRUE(alone || before_move) << "a turn not followed by a step at action " << i;
            at.facing = *action.direction;
        } else {
            EXPECT_FALSE(action.direction.has_value());
            // Both tables are indexed by facing, which must be 0 to 3. Facing 1 at (2, 4) steps to
            // (3, 4); facing 0 steps to (2, 3).
            const int dx[] = {0, 1, 0, -1};
            const int dy[] = {-1, 0, 1, 0};
            at.x += dx[at.facing];
            at.y += dy[at.facing];
            EXPECT_FALSE(contains(obstacles, Point{at.x, at.y})) << "stepped into an obstacle at action " << i;
        }
    }
    return at;
}

// Length is counted in steps alone, as in fewest_steps, which knows nothing of turns.
int moves_in(const std::vector<Action>& actions) {
    return static_cast<int>(
        std::count_if(actions.begin(), actions.end(), [](const Action& a) { return a.type == ActionType::MOVE; }));
}

// A room with stones from a seeded draw, the door centres open.
std::vector<Point> cluttered_room(unsigned seed, const std::vector<Point>& doors) {
    Random::seed(seed);
    std::vector<Point> stones;
    // Draws may repeat, and nothing keeps a stone off the source or the target, so a room may have
    // no way at all. The test leaves that to fewest_steps.
    for (int i = 0; i < 30; ++i) stones.push_back({Random::uniform_int(1, 11), Random::uniform_int(1, 7)});
    return get_border_with_obstacles(stones, doors);
}

// `obstacles` already includes the border. Entities are written as x, y and facing.
struct Scene {
    std::string name;
    Entity source;
    Point target;
    int distance;
    std::vector<Point> obstacles;
};

std::vector<Scene> scenes() {
    const std::vector<Point> top_door{{6, 0}};
    // In the room with one gap, column 6 is blocked from y 1 to 6, which leaves (6, 7) as the only
    // passage. The walled-off target sits in a closed pocket in the lower right corner, so there
    // the expected answer is no way.
    std::vector<Scene> all{
        {"open room, melee", {2, 2, 0}, {9, 6}, 0, get_border_with_obstacles({})},
        {"open room, keeping distance 3", {1, 1, 2}, {6, 4}, 3, get_border_with_obstacles({})},
        {"target below the top wall, distance 3", {10, 6, 3}, {5, 1}, 3, get_border_with_obstacles({})},
        {"a wall with one gap",
         {2, 4, 1},
         {10, 4},
         0,
         get_border_with_obstacles({{6, 1}, {6, 2}, {6, 3}, {6, 4}, {6, 5}, {6, 6}})},
        {"door centre as the only goal", {6, 5, 0}, {6, 3}, 3, get_border_with_obstacles({}, top_door)},
        {"target walled off",
         {2, 2, 0},
         {10, 6},
         0,
         get_border_with_obstacles({{8, 5}, {8, 6}, {8, 7}, {9, 5}, {10, 5}, {11, 5}, {9, 7}})},
    };
    // seed % 4 spreads the distances 0 to 3 evenly, five rooms each.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        all.push_back({"cluttered room " + std::to_string(seed),
                       {1, 7, 0},
                       {11, 1},
                       static_cast<int>(seed % 4),
                       cluttered_room(seed, top_door)});
    }
    return all;
}

}  // namespace

TEST(PathFinder, BorderFencesTheRingAndTheDoorOpenings) {
    const std::vector<Point> obstacles{{3, 3}, {3, 3}};
    const auto plain = get_border_with_obstacles(obstacles);
    // The two given points plus 44 border entries. The ring has only 40 different tiles; 44 is two
    // full rows of 13 and two full columns of 9, with the corners counted twice.
    ASSERT_EQ(plain.size(), 46u);
    // The given obstacles come first, in their order and with duplicates kept; the border follows.
    EXPECT_EQ(plain[0], (Point{3, 3}));
    EXPECT_EQ(plain[1], (Point{3, 3}));
    EXPECT_EQ(plain[2], (Point{0, 0}));
    EXPECT_EQ(plain.back(), (Point{12, 8}));
    EXPECT_EQ(obstacles.size(), 2u);

    const auto with_doors = get_border_with_obstacles({}, {{6, 0}, {0, 4}, {12, 4}, {6, 8}});
    // Each door takes its opening out of the ring and adds one tile just outside it: 44 - 4 + 4.
    ASSERT_EQ(with_doors.size(), 44u);
    for (const auto& [opening, fence] : std::vector<std::pair<Point, Point>>{
             {{6, 0}, {6, -1}}, {{0, 4}, {-1, 4}}, {{12, 4}, {13, 4}}, {{6, 8}, {6, 9}}}) {
        EXPECT_FALSE(contains(with_doors, opening));
        // Without the tile behind the opening, a way could lead out of the room through the door.
        EXPECT_TRUE(contains(with_doors, fence));
    }
}

// The fixed properties of every way, over many seeds: a way exists exactly
// when a goal tile is reachable, it is a shortest one, its turns stand right
// before steps, it never enters an obstacle and it ends on a goal tile.
TEST(PathFinder, EveryWayIsShortestWellFormedAndEndsOnAGoal) {
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        const Point from{scene.source.x, scene.source.y};
        // The shortest length does not depend on the seed, so one search serves all 50 runs.
        const int expected = fewest_steps(from, scene.target, scene.obstacles, scene.distance);
        for (unsigned seed = 0; seed < 50; ++seed) {
            Random::seed(seed);
            const auto actions = find_path(scene.source, scene.target, scene.obstacles, scene.distance);
            // Checked in both directions: a missing way is as wrong as an invented one.
            ASSERT_EQ(actions.has_value(), expected >= 0) << "seed " << seed;
            if (!actions) continue;
            EXPECT_EQ(moves_in(*actions), expected) << "seed " << seed;
            const Entity end = walk(scene.source, *actions, scene.obstacles);
            EXPECT_TRUE(is_goal({end.x, end.y}, scene.target, scene.distance))
                << "seed " << seed << " ends at " << end.x << "," << end.y;
            // The walk stays in the room: the fence is never crossed.
            EXPECT_TRUE(end.x >= 0 && end.x <= 12 && end.y >= 0 && end.y <= 8);
        }
    }
}

TEST(PathFinder, AnEntranceIsAGoalWhenNothingElseIs) {
    // Distance 3 from (6, 3) in an open room: (6, 0) is the top door's centre,
    // (6, 6), (3, 3) and (9, 3) are inside. Block the inner ones.
    const auto obstacles = get_border_with_obstacles({{6, 6}, {3, 3}, {9, 3}}, {{6, 0}});
    Random::seed(3);
    const auto actions = find_path({4, 1, 0}, {6, 3}, obstacles, 3);
    ASSERT_TRUE(actions.has_value());
    const Entity end = walk({4, 1, 0}, *actions, obstacles);
    EXPECT_EQ((Point{end.x, end.y}), (Point{6, 0}));
    // Two steps right along y = 1 and one up into the door.
    EXPECT_EQ(moves_in(*actions), 3);
}

TEST(PathFinder, EqualWaysAndGoalsAreChosenAtRandom) {
    const auto obstacles = get_border_with_obstacles({});
    std::set<std::pair<int, int>> ends;
    std::set<std::vector<int>> first_steps;
    for (unsigned seed = 0; seed < 100; ++seed) {
        Random::seed(seed);
        // The source stands on the target, but with distance 2 that is no goal, so it has to move
        // away.
        const auto actions = find_path({6, 4, 0}, {6, 4}, obstacles, 2);
        ASSERT_TRUE(actions.has_value());
        const Entity end = walk({6, 4, 0}, *actions, obstacles);
        ends.insert({end.x, end.y});
    }
    // Four goal tiles two steps away, each reachable: all of them turn up.
    EXPECT_EQ(ends.size(), 4u);

    std::set<int> first_facings;
    for (unsigned seed = 0; seed < 100; ++seed) {
        Random::seed(seed);
        const auto actions = find_path({2, 2, 0}, {4, 4}, obstacles, 0);
        ASSERT_TRUE(actions.has_value());
        // The source faces up, so a way that began with a step would be recorded as 0. No shortest
        // way to (4, 4) starts upwards, so a 0 would fail the comparison below.
        first_facings.insert(actions->front().type == ActionType::TURN ? *actions->front().direction : 0);
    }
    // Down first or right first: two shortest ways start differently.
    EXPECT_EQ(first_facings, (std::set<int>{1, 2}));
}

TEST(PathFinder, StraightAheadIsStepsOnlyAndEachCornerAddsOneTurn) {
    const auto obstacles = get_border_with_obstacles({});
    Random::seed(7);
    const auto straight = find_path({3, 6, 0}, {3, 2}, obstacles, 0);
    ASSERT_TRUE(straight.has_value());
    EXPECT_EQ(*straight, std::vector<Action>(4, Action{ActionType::MOVE, std::nullopt}));

    // A corridor that forces right, up, right.
    std::vector<Point> walls;
    for (int x = 1; x <= 11; ++x) {
        for (int y = 1; y <= 7; ++y) {
            const bool corridor = (y == 5 && x <= 3) || (x == 3 && y >= 3 && y <= 5) || (y == 3 && x >= 3 && x <= 6);
            // Every inner tile outside the corridor becomes a wall. That leaves a single shortest
            // way, so the call below needs no seed.
            if (!corridor) walls.push_back({x, y});
        }
    }
    const auto fenced = get_border_with_obstacles(walls);
    const auto bent = find_path({1, 5, 2}, {6, 3}, fenced, 0);
    ASSERT_TRUE(bent.has_value());
    // The source faces down and must turn first. Two steps lead to (3, 5), two up to (3, 3) and
    // three right to (6, 3): seven steps and three turns.
    const std::vector<Action> expected{
        {ActionType::TURN, 1},           {ActionType::MOVE, std::nullopt}, {ActionType::MOVE, std::nullopt},
        {ActionType::TURN, 0},           {ActionType::MOVE, std::nullopt}, {ActionType::MOVE, std::nullopt},
        {ActionType::TURN, 1},           {ActionType::MOVE, std::nullopt}, {ActionType::MOVE, std::nullopt},
        {ActionType::MOVE, std::nullopt}};
    EXPECT_EQ(*bent, expected);
}

// Already on a goal tile: no step, and a turn only if it does not yet face
// the target; the same when boxed in on all sides.
TEST(PathFinder, OnAGoalTileOnlyTurnsTowardTheTarget) {
    struct Case {
        Entity source;
        Point target;
        int distance;
        // Empty when no turn is expected; the way must then exist but hold no actions.
        std::optional<int> turn;
    };
    // A source on the target itself has no direction to look in, and the expected facing there is
    // up, so facing 3 turns to 0.
    const std::vector<Case> cases{
        {{3, 4, 1}, {6, 4}, 3, std::nullopt},  // facing it already
        {{3, 4, 0}, {6, 4}, 3, 1},
        {{9, 4, 2}, {6, 4}, 3, 3},
        {{6, 1, 1}, {6, 4}, 3, 2},
        {{6, 7, 2}, {6, 4}, 3, 0},
        {{5, 5, 0}, {5, 5}, 0, std::nullopt},  // on the target itself, facing up
        {{5, 5, 3}, {5, 5}, 0, 0},
    };
    for (const bool boxed : {false, true}) {
        for (const Case& c : cases) {
            std::vector<Point> stones;
            if (boxed) {
                // All four neighbours are blocked, so the answer cannot depend on a step being
                // possible.
                stones = {{c.source.x + 1, c.source.y},
                          {c.source.x - 1, c.source.y},
                          {c.source.x, c.source.y + 1},
                          {c.source.x, c.source.y - 1}};
            }
            for (unsigned seed = 0; seed < 10; ++seed) {
                Random::seed(seed);
                const auto actions = find_path(c.source, c.target, get_border_with_obstacles(stones), c.distance);
                ASSERT_TRUE(actions.has_value());
                if (c.turn) {
                    EXPECT_EQ(*actions, (std::vector<Action>{{ActionType::TURN, *c.turn}}));
                } else {
                    // An empty way means already there, which callers can tell apart from nullopt,
                    // the answer when no goal can be reached.
                    EXPECT_TRUE(actions->empty());
                }
            }
        }
    }
}

TEST(PathFinder, AWalledInSourceFindsNothingElsewhere) {
    // These are the four neighbours of (6, 4). The target lies elsewhere, so unlike in the boxed
    // cases above there must be no way at all, whatever the seed.
    const auto obstacles = get_border_with_obstacles({{5, 4}, {7, 4}, {6, 3}, {6, 5}});
    for (unsigned seed = 0; seed < 10; ++seed) {
        Random::seed(seed);
        EXPECT_FALSE(find_path({6, 4, 0}, {10, 7}, obstacles, 0).has_value());
    }
}
