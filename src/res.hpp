#pragma once

#include <string>

// Where the game's data files lie: the folder `res` beside the program.
// Every directory name ends with "/"; loaders append a relative path.
namespace res {
inline std::string RESOURCE_DIR;
inline std::string FONT_DIR;
inline std::string IMG_DIR;
inline std::string LEVEL_DIR;
inline std::string SOUND_DIR;

// Points every directory at the resource root `root` (without trailing "/").
inline void set_root(const std::string& root) {
    RESOURCE_DIR = root;
    FONT_DIR = root + "/font/";
    IMG_DIR = root + "/img/";
    LEVEL_DIR = root + "/lvl/";
    SOUND_DIR = root + "/sound/";
}
}  // namespace res
