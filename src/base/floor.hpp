#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/room.hpp"

// A set of rooms joined by doors: one floor directory of the dungeon, or the
// main menu. A floor is entered in the room where its player stands.
class Floor {
public:
    explicit Floor(std::string name, std::unique_ptr<Room> initial_room = nullptr);

    // The entry room: the fixed one if given, else the first room holding a
    // PLAYER-kind sprite; throws "No room has a player" when none does.
    Room* initial_room() const;
    // The first room of that name; prints "Room <name> not found" and returns nothing when none.
    Room* get_room(const std::string& name) const;
    // Gives this floor's player the same kind of weapon that `old_player` had selected.
    void take_player_properties(const SpritePtr& old_player) const;

    std::string name;
    bool menu = false;
    // The floor owns its rooms; the game only points at the one it shows.
    std::vector<std::unique_ptr<Room>> rooms;

private:
    Room* _initial_room = nullptr;
};
