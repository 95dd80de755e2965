#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "level/tile.hpp"

// A room file as the level rules see it: what the game makes of every line
// (read by the game's own reader of room text), and what a designer should
// hear about: lines the game skips in silence, words it ignores, files it lacks.
namespace level {

// One thing a room line puts into the room. `kind` is the line's keyword
// (BACKGROUND, DOOR, BOSSDOOR, STAIR, PLAYER, ENEMY, ITEM, ENTITY), `sub` the
// door's side, the kind word, the background's name or the stair's floor.
struct Thing {
    std::string kind;
    std::string sub;
    Tile at;
    int line = 0;
    // Doors and stairs: the room or floor it leads to.
    std::string target;
    // Doors: the keys (boss keys) it wants, its centre in the wall ring and the tile in front of it.
    int count = 0;
    Tile centre;
    Tile front;
};

struct Ghost {
    std::string word;
    int x = 0;
    int y = 0;
    int line = 0;
};

// A door's side: its top-left tile, its centre in the ring, the tile in front
// of it inside the room, the side of the door back, and the step that goes out.
struct Side {
    const char* name;
    Tile anchor;
    Tile centre;
    Tile front;
    const char* opposite;
    Tile out;
};
const Side* side_named(const std::string& name);

struct Room {
    std::string floor;
    std::string file;
    // The file name up to its first ".", as the game names the room.
    std::string name;
    std::string music = "levelsoundtrack";
    std::vector<Thing> things;
    // In the order their sides first appear; a second door in a wall takes the first one's place.
    std::vector<Thing> doors;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    std::vector<Ghost> ghosts;
    std::optional<std::string> first_keyword;

    std::vector<const Thing*> of(const std::string& kind, const std::string& sub = {}) const;
    const Thing* door(const std::string& side) const;
    void error(const std::string& message, int line = 0);
    void warn(const std::string& message, int line = 0);
    // "FLOOR/FILE:LINE: ", or without the line number for one of 0.
    std::string where(int line) const;
};

// Where the pictures and music a room names are looked for; empty: not checked.
struct DataFolders {
    std::string img;
    std::string sound;
};

Room read_room(const std::string& floor, const std::string& file, std::string_view text, const DataFolders& data = {});

// A dungeon folder's img/ (room backgrounds below img/room/) and sound/
// (music) are its own pictures and tracks, not floors.
bool is_dungeon_data_folder(const std::string& name);

// Every floor directory below `level_dir` (but its data folders), in name order, with every entry of
// a floor read as a room file, in name order. The pictures and music are
// looked for beside `level_dir`, in img/ and sound/, when those are there.
using Floors = std::map<std::string, std::vector<Room>>;
Floors load(const std::string& level_dir);

// Every room as a 13 x 9 grid of characters, for a designer's eyes and the
// map drawing: a header line "FLOOR/ROOM MUSIC", then one line a row, a line
// "door SIDE DOOR|BOSSDOOR ROOM KEYS" for each door, then an empty line. # wall, . floor, doors = (open), 1-9 (keys), B
// (boss door); P player, X exit stair, T stair, S stone, B cracked, M movable, k key, K boss key, h heart, d damage, f
// speed, b bomb, s saber, a archer, z shielder.
std::vector<std::string> room_grids(const Floors& floors);

// A room file's text in one stable form: no byte-order mark, "\n" line ends,
// the words of a line one blank apart, comments as written without blanks
// at their ends, at most one blank line in a row and none at either end.
std::string canonical(std::string_view text);

}  // namespace level
