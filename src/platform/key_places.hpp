#pragma once

#include <optional>
#include <string>

#include "platform/input_backend.hpp"

// Keys by their place on the keyboard, as SDL numbers them (scancodes) and
// names them: by the key at that place on a US keyboard ("A", "Space",
// "Left", "Right Shift", "Keypad 8"), whatever the player's layout prints on it.
namespace key_places {

// The place SDL names so (in any case), if any.
std::optional<int> named(const std::string& name);
// SDL's name of a place.
std::string name_of(int place);
// Where the game reads one of its keys unless the player chose otherwise.
std::optional<int> standard(KeyboardKey key);
// Where the game reads `key` with the player's choice.
std::optional<int> place_of(const KeyPlaces& chosen, KeyboardKey key);
// The game's key read at `place` with the player's choice; Other for none.
KeyboardKey key_at(const KeyPlaces& chosen, int place);

}  // namespace key_places
