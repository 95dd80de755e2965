#pragma once

// Checks, before the window opens, that every data file the game may need
// later is there and whole: each sprite class's pictures (whether or not a
// room uses the class yet), the window icon, every room background below
// img/room and the font's glyphs for every character the game draws. Throws
// std::runtime_error with one line naming the file and the reason.
// Decodes nothing; room files and music tracks are checked as the floors are read.
void check_installation();
