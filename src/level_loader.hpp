#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/floor.hpp"

// Loading the dungeon failed in a way the game cannot play past; the program
// prints the message and ends with exit status 1.
class LoadingFailure : public std::runtime_error {
public:
    explicit LoadingFailure(const std::string& message) : std::runtime_error(message) {}
};

// Builds every floor from the level directory: each subdirectory is a floor,
// each entry in it a room file.
class LevelLoader {
public:
    // The floors sorted by directory name; throws LoadingFailure with
    // "Found no levels" or "Found no level files".
    std::vector<std::unique_ptr<Floor>> load_levels() const;

private:
    std::vector<std::unique_ptr<Floor>> _load_floors() const;
    std::unique_ptr<Floor> _load_floor(const std::string& name, const std::string& floor_dir) const;
    // Throws LoadingFailure naming the room file, the track and its file when
    // a room's music cannot be played.
    void _check_music(const std::vector<std::unique_ptr<Floor>>& floors) const;
};
