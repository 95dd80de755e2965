#pragma once

#include <string>
#include <vector>

// What the editor can put on a tile: every kind a room file can hold.
namespace editor {

struct Kind {
    // The line's keyword (ENTITY, DOOR, BOSSDOOR, STAIR, ITEM, ENEMY, PLAYER) and its kind word.
    std::string keyword;
    std::string sub;
    // Doors: the keys they want; stairs: 0 down to the next floor, 1 out of the dungeon.
    int count = 0;
    // In the palette and the help, in the game's words.
    std::string label;

    bool is_door() const { return keyword == "DOOR" || keyword == "BOSSDOOR"; }
};

const std::vector<Kind>& palette();

// The editor's keys and clicks, as its help overlay and `telmarch --help` list them.
const std::vector<std::string>& shortcuts();

}  // namespace editor
