/*
 * Gives the rooms that doors lead to a place on a grid, by a breadth-first walk from the starting
 * room. A room joins the queue once it has a place and is charted when taken out, so nearer rooms
 * come first.
 */
#include "floor_chart.hpp"

#include <deque>
#include <set>
#include <utility>

#include "base/floor.hpp"
#include "sprites/door.hpp"

namespace {

std::pair<int, int> step_towards(Facing side) {
    switch (side) {
        case Facing::FACING_UP: return {0, -1};
        case Facing::FACING_RIGHT: return {1, 0};
        case Facing::FACING_DOWN: return {0, 1};
        case Facing::FACING_LEFT: return {-1, 0};
    }
    return {0, 0};
}

}  // namespace

std::vector<ChartedRoom> chart_floor(const Floor& floor, const Room& from) {
    std::vector<ChartedRoom> chart;
    const Room* entry = &from;
    std::set<const Room*> placed{entry};
    std::set<std::pair<int, int>> taken{{0, 0}};
    std::deque<ChartedRoom> waiting{{entry, 0, 0}};
    while (!waiting.empty()) {
        // A copy, because pop_front() destroys the element.
        const ChartedRoom here = waiting.front();
        waiting.pop_front();
        chart.push_back(here);
        for (const auto& door : here.room->sprites->of_class<Doorway>()) {
            if (!door->facing) continue;
            const Room* next = nullptr;
            // The room the door opens into: the first of that name, as for play.
            for (const auto& room : floor.rooms) {
                if (room->name != door->next_room) continue;
                next = room.get();
                break;
            }
            if (next == nullptr || placed.contains(next)) continue;
            const auto [dx, dy] = step_towards(*door->facing);
            const std::pair<int, int> place{here.column + dx, here.row + dy};
            // Where two rooms want one place, the door met first wins. The other room is not
            // marked as placed, so a door met later may still give it a free place.
            if (taken.contains(place)) continue;
            placed.insert(next);
            taken.insert(place);
            waiting.push_back({next, place.first, place.second});
        }
    }
    return chart;
}
