#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/room_text.hpp"
#include "base/sprites.hpp"

// One 13 x 9 screen of the dungeon: its name, its music and its sprites,
// read from a room file line by line.
class Room {
public:
    // Reads the room file at `path`; the room is named after the file (up to
    // its first ".") unless `name` is given. Without a path, an empty room with
    // that name. With neither, throws "This rooms has no path or name".
    explicit Room(const std::optional<std::string>& path, const std::optional<std::string>& name = std::nullopt);

    // The room file limits, as the level rules and a shared floor see them too.
    static constexpr std::size_t MAX_FILE_BYTES = room_text::MAX_FILE_BYTES;
    static constexpr std::size_t MAX_SPRITES = room_text::MAX_SPRITES;

    // The sprite one line of a room file describes, or nothing; throws on a malformed line.
    static SpritePtr parse(const std::vector<std::string>& tokens);
    // The sprite for a line's description, or nothing for a MUSIC line; throws
    // when the sprite cannot be made (a picture that cannot be loaded).
    static SpritePtr build(const RoomLine& line);

    // Takes the player out of the room and returns it (nothing if there is none).
    SpritePtr remove_player();
    // Puts the player in at the opposite edge of the grid, last in the list.
    void add_player(const SpritePtr& player);

    std::string name;
    // The room file it was read from; empty for a room made without one.
    std::string file;
    std::string music = "levelsoundtrack";
    std::shared_ptr<Sprites> sprites = std::make_shared<Sprites>();

private:
    void read(const std::string& path);
};
