/*
 * Supplies two fixed tables: the kinds that can be put on a tile, and the lines of the help. Each
 * is a function-local static, built on the first call and then handed out by const reference, so
 * references and indexes into it hold until the program ends. An index into the first table stands
 * for a kind in the editor's choice, in a palette hit and in the view's icons.
 */
#include "editor/palette.hpp"

namespace editor {

const std::vector<Kind>& palette() {
    // The order is the palette's order on screen, six to a row. Two entries may share keyword and
    // kind word and differ in count: DOOR with 0 is open, with 1 locked.
    static const std::vector<Kind> kinds = {
        {"ENTITY", "STONE", 0, "stone"},
        {"ENTITY", "BREAKABLE", 0, "cracked stone"},
        {"ENTITY", "MOVEABLE", 0, "movable stone"},
        {"DOOR", "", 0, "open door"},
        {"DOOR", "", 1, "locked door (again: +1 key)"},
        {"BOSSDOOR", "", 1, "boss door"},
        {"STAIR", "", 0, "stair down"},
        {"STAIR", "", 1, "stair out (exit)"},
        {"ITEM", "KEY", 0, "key"},
        {"ITEM", "BOSSKEY", 0, "boss key"},
        {"ITEM", "HPUP", 0, "heart"},
        {"ITEM", "DMGUP", 0, "damage upgrade"},
        {"ITEM", "SPDUP", 0, "speed upgrade"},
        {"ITEM", "BOMB", 0, "bomb"},
        {"ENEMY", "SABER", 0, "saber"},
        {"ENEMY", "ARCHER", 0, "archer"},
        {"ENEMY", "SHIELDER", 0, "shielder"},
        {"PLAYER", "", 0, "player's start"},
    };
    return kinds;
}

const std::vector<std::string>& shortcuts() {
    static const std::vector<std::string> lines = {
        "Left click / Enter      place the chosen kind (a drag paints)",
        "Right click / Delete    remove what stands there",
        "Arrow keys              move the tile cursor",
        "Tab, Shift+Tab          step through the palette",
        "Shift+arrow, map click  go to the room beside",
        "Ctrl+arrow              make a room beside, doors paired",
        "Page Up, Page Down      step through the floor's rooms",
        "Ctrl+Page Up/Down       step through the floors",
        "G, Shift+G              next, last installed background",
        "M, Shift+M              next, last installed track",
        "K, B, H (Shift: fewer)  keys, bombs, hearts to play with",
        "Ctrl+Z                  undo",
        "Ctrl+Y, Ctrl+Shift+Z    redo",
        "Ctrl+S                  save the changed rooms",
        "F5                      play from here (Escape comes back)",
        "F1                      this help",
        "Escape                  leave the editor",
    };
    return lines;
}

}  // namespace editor
