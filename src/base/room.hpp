#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/sprites.hpp"

// One 13 x 9 screen of the dungeon: its name, its music and its sprites,
// read from a room file line by line.
class Room {
public:
    // Reads the room file at `path`; the room is named after the file (up to
    // its first ".") unless `name` is given. Without a path, an empty room with
    // that name. With neither, throws "This rooms has no path or name".
    explicit Room(const std::optional<std::string>& path, const std::optional<std::string>& name = std::nullopt);

    // The sprite one line of a room file describes, or nothing; throws on a malformed line.
    static SpritePtr parse(const std::vector<std::string>& tokens);

    // Takes the player out of the room and returns it (nothing if there is none).
    SpritePtr remove_player();
    // Puts the player in at the opposite edge of the grid, last in the list.
    void add_player(const SpritePtr& player);

    std::string name;
    std::string music = "levelsoundtrack";
    std::shared_ptr<Sprites> sprites = std::make_shared<Sprites>();

private:
    void read(const std::string& path);
};

// Helpers for reading room-file tokens.
namespace room_tokens {
// A whole decimal number, optionally signed; throws std::invalid_argument otherwise.
int to_int(const std::string& token);
// The token list as the "Cannot parse line" report shows it: ['PLAYER', '13', '4'].
std::string list_form(const std::vector<std::string>& tokens);
// Splits a line at runs of blanks and tabs.
std::vector<std::string> split(const std::string& line);
}  // namespace room_tokens
