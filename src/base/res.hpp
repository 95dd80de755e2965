#pragma once

#include <optional>
#include <string>

// Where the game's data files lie: the resource root and its four folders.
// Every directory name ends with "/"; loaders append a relative path.
namespace res {
inline std::string RESOURCE_DIR;
inline std::string FONT_DIR;
inline std::string IMG_DIR;
inline std::string LEVEL_DIR;
inline std::string SOUND_DIR;
// A dungeon played from a folder (telmarch --dungeon DIR), ending with "/",
// or empty: it may bring room backgrounds (img/room/) and tracks (sound/) of its own.
inline std::string DUNGEON_DIR;

// Points every directory at the resource root `root` (without trailing "/").
inline void set_root(const std::string& root) {
    RESOURCE_DIR = root;
    FONT_DIR = root + "/font/";
    IMG_DIR = root + "/img/";
    LEVEL_DIR = root + "/lvl/";
    SOUND_DIR = root + "/sound/";
}

// Where the picture at `relative` below img/ is read from: the dungeon
// folder's own room background of that name if it has one, else the
// installed picture.
std::string picture_file(const std::string& relative);
// Where the music track `name` is read from: the dungeon folder's
// sound/NAME.ogg if it has one, else the installed track.
std::string track_file(const std::string& name);

// The places a program in `program_dir` (ending with "/") looks for its data,
// in order: `res` beside it, as in the build tree, then the data directory of
// an install, relative to the program so that the install can be moved.
std::string beside_program(const std::string& program_dir);
std::string installed_for(const std::string& program_dir);
// The first of those places that is a directory.
std::optional<std::string> find_root(const std::string& program_dir);
// The one line that says neither place holds the data.
std::string missing_root_message(const std::string& program_dir);
}  // namespace res
