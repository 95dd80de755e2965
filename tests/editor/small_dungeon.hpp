#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "base/temp_tree.hpp"

// What the editor's tests open: two rooms side by side on floor 00, the
// player's start in the left one, a stair down beside it; floor 01 has the
// boss door before the way out.
inline void write_small_dungeon(const TempTree& tree) {
    tree.write("00/room00.lvl", "BACKGROUND default\nDOOR RIGHT room01\nPLAYER 3 4\n");
    tree.write("00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 01\n");
    tree.write("01/room00.lvl", "BACKGROUND default\nPLAYER 6 4\nITEM BOSSKEY 3 3\nBOSSDOOR RIGHT room01 1\n");
    tree.write("01/room01.lvl", "BACKGROUND default\nBOSSDOOR LEFT room00 1\nSTAIR 9 4 exit\n");
}

// A file's bytes as they are on disk.
inline std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
