/*
 * Looks rooms up by walking the owned list anew at each call, so an entry room that was not fixed
 * at construction follows the PLAYER-kind sprite from room to room.
 */
#include "base/floor.hpp"

#include <iostream>

#include "platform/file_check.hpp"

#include "base/game_error.hpp"

Floor::Floor(std::string floor_name, std::unique_ptr<Room> initial_room)
    : name(std::move(floor_name)), _initial_room(initial_room.get()) {
    // The raw pointer was taken before this move; the room keeps its address, so the pointer holds
    // for as long as the floor owns it.
    if (initial_room) rooms.push_back(std::move(initial_room));
}

Room* Floor::initial_room() const {
    if (_initial_room) return _initial_room;
    for (const auto& room : rooms) {
        if (!room->sprites->find_by_type(SpriteType::PLAYER).empty()) return room.get();
    }
    throw GameError("No room has a player");
}

Room* Floor::get_room(const std::string& room_name) const {
    for (const auto& room : rooms) {
        if (room->name == room_name) return room.get();
    }
    std::cout << "Room " << file_check::readable(room_name) << " not found" << std::endl;
    return nullptr;
}

void Floor::take_player_properties(const SpritePtr& old_player) const {
    // This comes first because initial_room() below throws on a floor without a player.
    if (!old_player) return;
    for (const auto& sprite : initial_room()->sprites->find_by_type(SpriteType::PLAYER)) {
        sprite->take_over_from(*old_player);
    }
}
