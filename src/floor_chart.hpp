#pragma once

#include <vector>

class Floor;
class Room;

// Where a room of a floor lies on the floor's map, in rooms from the room
// the chart starts at (column grows to the right, row downwards).
struct ChartedRoom {
    const Room* room = nullptr;
    int column = 0;
    int row = 0;
};

// Lays a floor out by its doors: the room `from` at (0, 0), and each room a
// door leads to one step that door's way from the room the door is in, the
// nearest rooms first. Room files name no places, so the doors are the
// floor's only geometry. A room reached again keeps its first place; one
// whose place another room already holds (a floor that does not lie flat)
// is left off, as are rooms no door leads to.
std::vector<ChartedRoom> chart_floor(const Floor& floor, const Room& from);
