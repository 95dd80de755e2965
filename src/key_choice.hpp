#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/input_backend.hpp"

// The keys a player chooses for the game's actions (`--keys`), for a hand
// that cannot reach the usual ones or a keyboard that lacks them: a layout
// for one hand, or ACTION=KEY pairs with SDL's key names, or both, the
// layout first ("right-hand,attack=Return"). An action given a key is read
// there alone (W and the up arrow no longer walk up once up has a key);
// the actions not given one keep theirs. Escape stays the key that quits.
namespace key_choice {

struct Choice {
    KeyPlaces places;
    // What is wrong with the text, in one line; empty for a good choice.
    std::string problem;
};

Choice read(const std::string& text);

// The actions, in the order --help names them.
std::vector<std::string> actions();

// Each layout's name with its keys in the order of `actions()`.
struct Layout {
    const char* name;
    const char* keys;
};
std::vector<Layout> layouts();

// For keys pressed on the game's behalf (the web page's touch controls, which
// press the usual keys): each usual place whose action now lies elsewhere,
// with the place to press instead.
std::vector<std::pair<int, int>> usual_to_chosen(const KeyPlaces& chosen);

}  // namespace key_choice
