/*
 * Turns the text of `--keys` into places on the keyboard for the game's keys, or into one line
 * saying why it cannot. `read` swaps a leading layout name for that layout's pairs, resolves each
 * pair against the shared action table, and only then looks for two actions on one place.
 * `usual_to_chosen` goes the other way: from places already chosen it works out which usual places
 * now lead elsewhere. The order of the action table matters to both the messages and the results,
 * and the table never changes once built.
 */
#include "key_choice.hpp"

#include <array>
#include <optional>

#include "platform/file_check.hpp"
#include "platform/key_places.hpp"

namespace key_choice {
namespace {

// Each action and the game's keys that do it (InputManager reads them so):
// a key chosen for the action takes the first one's part, the others go.
struct Action {
    const char* name;
    std::vector<KeyboardKey> keys;
};

// Built on the first call and kept, so the references handed out stay valid. `read` keeps two
// arrays of 8 indexed by position in this table, so a ninth action means changing all three sizes.
const std::array<Action, 8>& all_actions() {
    static const std::array<Action, 8> actions{{
        {"up", {KeyboardKey::W, KeyboardKey::Up}},
        {"left", {KeyboardKey::A, KeyboardKey::Left}},
        {"down", {KeyboardKey::S, KeyboardKey::Down}},
        {"right", {KeyboardKey::D, KeyboardKey::Right}},
        {"attack", {KeyboardKey::Space}},
        {"swap", {KeyboardKey::E}},
        {"bomb", {KeyboardKey::Q}},
        {"map", {KeyboardKey::M}},
    }};
    return actions;
}

// Within one hand's reach without moving it: the fingers on the walking
// keys, the thumb on Space, the keys above them and the index finger's
// stretch inwards. Escape, which quits, is the one key beyond.
constexpr std::array<Layout, 2> LAYOUTS{{
    {"left-hand", "up=W,left=A,down=S,right=D,attack=Space,swap=E,bomb=Q,map=F"},
    {"right-hand", "up=I,left=J,down=K,right=L,attack=Space,swap=U,bomb=O,map=H"},
}};

// Always gives at least one part, so `front()` on the result is valid. Empty parts are kept:
// "up=I," gives "up=I" and "", and `read` refuses the second for its lack of '='.
std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (true) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to == std::string::npos ? std::string::npos : to - from));
        if (to == std::string::npos) return parts;
        from = to + 1;
    }
}

std::string quoted(const std::string& text) { return "'" + file_check::readable(text) + "'"; }

// Joins the names with commas and a last "and": "up, left, down, right, attack, swap, bomb and
// map".
std::string action_list() {
    std::string list;
    const auto& actions = all_actions();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        list += i == 0 ? "" : i + 1 == actions.size() ? " and " : ", ";
        list += actions[i].name;
    }
    return list;
}

// A refusal carries no places, so nothing of a half-read choice gets out.
Choice refuse(const std::string& problem) { return {{}, "--keys: " + problem}; }

}  // namespace

std::vector<std::string> actions() {
    std::vector<std::string> names;
    for (const Action& action : all_actions()) names.push_back(action.name);
    return names;
}

std::vector<Layout> layouts() { return {LAYOUTS.begin(), LAYOUTS.end()}; }

Choice read(const std::string& text) {
    if (text.empty()) return {{}, "--keys needs a layout (left-hand, right-hand) or ACTION=KEY pairs"};
    std::vector<std::string> items = split(text, ',');
    std::size_t layout_pairs = 0;
    for (const Layout& layout : LAYOUTS) {
        if (items.front() != layout.name) continue;
        // The layout's pairs, then the player's after it, which may change them.
        std::vector<std::string> pairs = split(layout.keys, ',');
        items.erase(items.begin());
        // The layout's pairs take the indexes below `layout_pairs`. Without a layout that count
        // stays 0, and every pair counts as the player's.
        items.insert(items.begin(), pairs.begin(), pairs.end());
        layout_pairs = pairs.size();
        break;
    }
    const auto& actions = all_actions();
    std::array<std::optional<int>, 8> chosen{};
    std::array<bool, 8> named_by_player{};
    for (std::size_t n = 0; n < items.size(); ++n) {
        const std::string& item = items[n];
        const std::size_t equals = item.find('=');
        if (equals == std::string::npos) {
            return refuse(quoted(item) + " is no ACTION=KEY, and a layout (left-hand, right-hand) comes first");
        }
        const std::string name = item.substr(0, equals);
        const std::string key = item.substr(equals + 1);
        std::size_t index = 0;
        while (index < actions.size() && name != actions[index].name) ++index;
        if (index == actions.size()) return refuse("no action " + quoted(name) + "; the actions are " + action_list());
        // The player's own pair may change a layout's, not another of the player's.
        const bool players = n >= layout_pairs;
        if (players && named_by_player[index]) return refuse(std::string(actions[index].name) + " is given twice");
        // A layout's pair leaves this false, so "left-hand,map=G" passes, while
        // "left-hand,map=G,map=H" is refused at the second map.
        named_by_player[index] = players;
        const std::optional<int> place = key_places::named(key);
        if (!place) {
            return refuse("no key named " + quoted(key) +
                          " (SDL's names, as on a US keyboard: A, Space, Left, Right Shift, Keypad 8)");
        }
        if (key_places::name_of(*place) == "F11") return refuse("F11 switches fullscreen; it cannot " + name);
        chosen[index] = place;
    }
    Choice choice;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (!chosen[i]) continue;
        choice.places.push_back({actions[i].keys.front(), chosen[i]});
        // An entry without a place takes the action's other keys out of use: "up=I" frees the Up
        // arrow as well as W.
        for (std::size_t k = 1; k < actions[i].keys.size(); ++k) choice.places.push_back({actions[i].keys[k], {}});
    }
    // Every key of the game, quitting's too, at one place of its own.
    struct Holder {
        std::string action;
        int place;
    };
    std::vector<Holder> held;
    for (const Action& action : actions) {
        for (const KeyboardKey key : action.keys) {
            if (const auto place = key_places::place_of(choice.places, key)) held.push_back({action.name, *place});
        }
    }
    if (const auto escape = key_places::standard(KeyboardKey::Escape)) held.push_back({"quit", *escape});
    // Compared only after all pairs are read, so two actions may trade keys: "attack=E,swap=Space"
    // passes, while "map=E" alone clashes with swap.
    for (std::size_t a = 0; a < held.size(); ++a) {
        for (std::size_t b = a + 1; b < held.size(); ++b) {
            if (held[a].place != held[b].place) continue;
            return refuse(key_places::name_of(held[a].place) + " would be the key of both " + held[a].action + " and " +
                          held[b].action);
        }
    }
    return choice;
}

std::vector<std::pair<int, int>> usual_to_chosen(const KeyPlaces& chosen) {
    std::vector<std::pair<int, int>> moves;
    for (const Action& action : all_actions()) {
        const std::optional<int> now = key_places::place_of(chosen, action.keys.front());
        for (const KeyboardKey key : action.keys) {
            const std::optional<int> usual = key_places::standard(key);
            // A key still at its own usual place is skipped, even if the action's first key sits
            // elsewhere. With "left-hand", W stays and gives no pair, but the Up arrow leads to W
            // and M leads to F.
            if (!usual || !now || *usual == *now || key_places::place_of(chosen, key) == usual) continue;
            moves.push_back({*usual, *now});
        }
    }
    return moves;
}

}  // namespace key_choice
