#pragma once

#include <stdexcept>
#include <string>

// A broken rule of the game world, carrying its fixed message
// ("Position out of bounds", "No room has a player", ...).
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};

// A data file that is there but of the wrong shape (a sprite sheet too small
// for the frames cut from it): the installation is broken and the game ends
// with this message, even while a room file is being read.
class InstallationError : public std::runtime_error {
public:
    explicit InstallationError(const std::string& message) : std::runtime_error(message) {}
};
