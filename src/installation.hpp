#pragma once

#include <string>
#include <vector>

// Checks, before the window opens, that every data file the game may need
// later is there and whole: each sprite class's pictures (whether or not a
// room uses the class yet), the window icon, every room background below
// img/room and the font's glyphs for every character the game draws. Throws
// std::runtime_error with one line naming the file and the reason.
// Decodes nothing; room files and music tracks are checked as the floors are read.
// Returns the path of every picture it checked, for Picture::check_decodes
// to try piece by piece once the menu shows (see Game::check_pictures).
std::vector<std::string> check_installation();
