#include <benchmark/benchmark.h>

#include <iostream>

#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/player.hpp"
#include "util/path_finder.hpp"

namespace {

// One enemy's search across a room, corner to corner.
void search_across(benchmark::State& state, const std::vector<Point>& stones, int distance) {
    Random::seed(1);
    const auto obstacles = get_border_with_obstacles(stones, {{6, 0}, {0, 4}, {12, 4}, {6, 8}});
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_path({1, 1, 2}, {11, 7}, obstacles, distance));
    }
}

void BM_FindPathEmptyRoom(benchmark::State& state) { search_across(state, {}, static_cast<int>(state.range(0))); }
BENCHMARK(BM_FindPathEmptyRoom)->Arg(0)->Arg(3);

// Three walls with alternating gaps: the way winds through the whole room.
void BM_FindPathClutteredRoom(benchmark::State& state) {
    std::vector<Point> stones;
    for (const int x : {3, 6, 9}) {
        for (int y = 1; y <= 7; ++y) {
            const bool gap = (x == 6) ? y == 1 : y == 7;
            if (!gap) stones.push_back({x, y});
        }
    }
    for (const int x : {2, 5, 8, 10}) stones.push_back({x, 4});
    search_across(state, stones, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FindPathClutteredRoom)->Arg(0)->Arg(3);

// A whole frame in the shipped room that holds the most enemies, the player
// standing in it (healed before each frame so the scene never ends in a loss).
void BM_FrameBusiestRoom(benchmark::State& state) {
    Random::seed(1);
    GameHarness harness;
    harness.load();
    Game& game = harness.game();
    Floor* best_floor = nullptr;
    Room* best_room = nullptr;
    std::size_t most = 0;
    for (const auto& floor : game.floors) {
        for (const auto& room : floor->rooms) {
            const std::size_t enemies = room->sprites->find_by_type(SpriteType::ENEMY).size();
            if (enemies > most) {
                most = enemies;
                best_floor = floor.get();
                best_room = room.get();
            }
        }
    }
    if (!best_room) {
        state.SkipWithError("no shipped room holds an enemy");
        return;
    }
    // Straight into that room, with the floor's own player or a new one.
    game.current_floor = best_floor;
    std::shared_ptr<Player> player;
    for (const auto& room : best_floor->rooms) {
        if (auto found = std::dynamic_pointer_cast<Player>(room->remove_player())) player = found;
    }
    if (!player) player = std::make_shared<Player>();
    game.set_room(best_room->name);
    // The first free inner tile from the middle outwards.
    for (int ring = 0; ring < 6 && !game.current_room->sprites->contains(*player); ++ring) {
        for (int x = 6 - ring; x <= 6 + ring && !game.current_room->sprites->contains(*player); ++x) {
            for (int y = 4 - ring; y <= 4 + ring; ++y) {
                if (x < 1 || x > 11 || y < 1 || y > 7) continue;
                if (!game.current_room->sprites->find_by_pos({x, y}).empty()) continue;
                player->position = Position(x, y);
                game.current_room->sprites->append(player);
                break;
            }
        }
    }
    harness.step();
    state.SetLabel(best_floor->name + "/" + best_room->name + ": " + std::to_string(most) + " enemies");
    for (auto _ : state) {
        player->lifes = player->max_lifes;
        harness.step();
    }
}
BENCHMARK(BM_FrameBusiestRoom)->Unit(benchmark::kMicrosecond);

}  // namespace
