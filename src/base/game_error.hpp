#pragma once

#include <stdexcept>
#include <string>

// A broken rule of the game world, carrying its fixed message
// ("Position out of bounds", "No room has a player", ...).
class GameError : public std::runtime_error {
public:
    explicit GameError(const std::string& message) : std::runtime_error(message) {}
};
