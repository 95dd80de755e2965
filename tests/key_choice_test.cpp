#include "key_choice.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "harness/game_harness.hpp"
#include "main_menu/main_menu.hpp"
#include "platform/key_places.hpp"
#include "platform/random.hpp"
#include "sprites/player.hpp"

namespace {

using K = KeyboardKey;

int place(const std::string& name) { return *key_places::named(name); }

// Where each of the game's keys is read with the choice ("" for nowhere).
std::map<K, std::string> where(const KeyPlaces& chosen) {
    std::map<K, std::string> at;
    for (int k = 0; k < static_cast<int>(K::Other); ++k) {
        const auto key = static_cast<K>(k);
        const auto spot = key_places::place_of(chosen, key);
        at[key] = spot ? key_places::name_of(*spot) : "";
    }
    return at;
}

struct Layout {
    std::string text;
    std::map<K, std::string> moved;  // the keys not listed stay where they are
};

class ChosenKeys : public ::testing::TestWithParam<Layout> {};

TEST_P(ChosenKeys, PutEachActionWhereThePlayerSaid) {
    const key_choice::Choice choice = key_choice::read(GetParam().text);
    ASSERT_EQ(choice.problem, "");
    std::map<K, std::string> want = where({});
    for (const auto& [key, name] : GetParam().moved) want[key] = name;
    EXPECT_EQ(where(choice.places), want);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ChosenKeys,
    ::testing::Values(Layout{"up=I", {{K::W, "I"}, {K::Up, ""}}},
                      Layout{"up=i,attack=space", {{K::W, "I"}, {K::Up, ""}}},
                      Layout{"attack=Return,map=Tab", {{K::Space, "Return"}, {K::M, "Tab"}}},
                      Layout{"left=Keypad 4,right=Keypad 6",
                             {{K::A, "Keypad 4"}, {K::Left, ""}, {K::D, "Keypad 6"}, {K::Right, ""}}},
                      // The arrow keys alone: no key given twice, each stands for one action.
                      Layout{"up=Up,down=Down", {{K::W, "Up"}, {K::Up, ""}, {K::S, "Down"}, {K::Down, ""}}},
                      Layout{"left-hand", {{K::Up, ""}, {K::Left, ""}, {K::Down, ""}, {K::Right, ""}, {K::M, "F"}}},
                      Layout{"right-hand",
                             {{K::W, "I"},
                              {K::Up, ""},
                              {K::A, "J"},
                              {K::Left, ""},
                              {K::S, "K"},
                              {K::Down, ""},
                              {K::D, "L"},
                              {K::Right, ""},
                              {K::E, "U"},
                              {K::Q, "O"},
                              {K::M, "H"}}},
                      Layout{"right-hand,attack=Return,bomb=P",
                             {{K::W, "I"},
                              {K::Up, ""},
                              {K::A, "J"},
                              {K::Left, ""},
                              {K::S, "K"},
                              {K::Down, ""},
                              {K::D, "L"},
                              {K::Right, ""},
                              {K::Space, "Return"},
                              {K::E, "U"},
                              {K::Q, "P"},
                              {K::M, "H"}}}));

struct Refusal {
    std::string text;
    std::string problem;
};

class RefusedKeys : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedKeys, SayWhatIsWrongInOneLine) {
    const key_choice::Choice choice = key_choice::read(GetParam().text);
    EXPECT_EQ(choice.problem, GetParam().problem);
    EXPECT_TRUE(choice.places.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedKeys,
    ::testing::Values(
        Refusal{"", "--keys needs a layout (left-hand, right-hand) or ACTION=KEY pairs"},
        Refusal{"one-hand", "--keys: 'one-hand' is no ACTION=KEY, and a layout (left-hand, right-hand) comes first"},
        Refusal{"up=I,right-hand",
                "--keys: 'right-hand' is no ACTION=KEY, and a layout (left-hand, right-hand) comes first"},
        Refusal{"jump=I",
                "--keys: no action 'jump'; the actions are up, left, down, right, attack, swap, bomb and map"},
        Refusal{"Up=I", "--keys: no action 'Up'; the actions are up, left, down, right, attack, swap, bomb and map"},
        Refusal{"up=I,up=K", "--keys: up is given twice"},
        Refusal{"up=Foo",
                "--keys: no key named 'Foo' (SDL's names, as on a US keyboard: A, Space, Left, Right Shift, Keypad 8)"},
        Refusal{"up=",
                "--keys: no key named '' (SDL's names, as on a US keyboard: A, Space, Left, Right Shift, Keypad 8)"},
        Refusal{"up=I,down=I", "--keys: I would be the key of both up and down"},
        // A key the player gives that another action keeps.
        Refusal{"up=E", "--keys: E would be the key of both up and swap"},
        Refusal{"attack=Left", "--keys: Left would be the key of both left and attack"},
        Refusal{"right-hand,swap=I", "--keys: I would be the key of both up and swap"},
        Refusal{"bomb=Escape", "--keys: Escape would be the key of both bomb and quit"},
        Refusal{"attack=F11", "--keys: F11 switches fullscreen; it cannot attack"}));

// --help states each layout's keys as the game reads them.
TEST(KeyChoice, EachLayoutHoldsEveryActionOnce) {
    for (const key_choice::Layout& layout : key_choice::layouts()) {
        const key_choice::Choice choice = key_choice::read(layout.name);
        EXPECT_EQ(choice.problem, "") << layout.name;
        std::set<std::string> places;
        for (const auto& [key, name] : where(choice.places)) {
            if (name.empty()) continue;
            EXPECT_TRUE(places.insert(name).second) << layout.name << ": " << name;
        }
        // The four walking keys, attack, swap, bomb, map and Escape.
        EXPECT_EQ(places.size(), 9u) << layout.name;
    }
}

// The keys pressed on the player's behalf (a web page's touch controls press
// the usual ones) reach the action at its chosen key.
TEST(KeyChoice, TheUsualKeysLeadToTheChosenOnes) {
    const auto moves = key_choice::usual_to_chosen(key_choice::read("right-hand,attack=Return").places);
    const std::multimap<std::string, std::string> named = [&] {
        std::multimap<std::string, std::string> m;
        for (const auto& [from, to] : moves) m.insert({key_places::name_of(from), key_places::name_of(to)});
        return m;
    }();
    const std::multimap<std::string, std::string> want{{"W", "I"},          {"Up", "I"},   {"A", "J"}, {"Left", "J"},
                                                       {"S", "K"},          {"Down", "K"}, {"D", "L"}, {"Right", "L"},
                                                       {"Space", "Return"}, {"E", "U"},    {"Q", "O"}, {"M", "H"}};
    EXPECT_EQ(named, want);
    EXPECT_TRUE(key_choice::usual_to_chosen({}).empty());
}

// The keyboard as the SDL backend reads it with the player's keys: a key's
// press is the game's key at that place, and a game's key is held while the
// key at its place is (both through key_places, as SdlInputBackend does).
class ChosenKeyboard : public ::testing::Test {
protected:
    void SetUp() override {
        Random::seed(5);
        harness.load();
        chosen = key_choice::read("up=I,left=J,down=K,right=L,attack=Space,swap=U,bomb=O").places;
        harness.hold({}, 10);
    }

    std::set<K> held_at(const std::set<std::string>& names) const {
        std::set<K> held;
        for (int k = 0; k < static_cast<int>(K::Other); ++k) {
            const auto spot = key_places::place_of(chosen, static_cast<K>(k));
            for (const std::string& name : names) {
                if (spot == place(name)) held.insert(static_cast<K>(k));
            }
        }
        return held;
    }
    void press(const std::string& name) {
        harness.step({RawEvent::key_down(key_places::key_at(chosen, place(name)))}, held_at({name}));
        harness.hold({}, 20);  // past the menu's cooldown
    }
    void hold(const std::string& name, int frames) { harness.hold(held_at({name}), frames); }

    MainMenu& menu() { return *harness.sprites().of_class<MainMenu>().front(); }
    Position at() { return *harness.sprites().of_class<Player>().front()->position; }

    GameHarness harness;
    KeyPlaces chosen;
};

TEST_F(ChosenKeyboard, TheMenuFollowsTheChosenKeys) {
    press("K");
    EXPECT_EQ(menu().selected, 1);
    press("S");
    press("Down");
    EXPECT_EQ(menu().selected, 1) << "the usual keys no longer choose";
    press("I");
    EXPECT_EQ(menu().selected, 0);
    press("Space");
    harness.hold({}, 60);
    EXPECT_EQ(harness.game().current_floor->name, "00");
}

TEST_F(ChosenKeyboard, TheChosenKeysWalkAndTheUsualOnesNoLonger) {
    harness.enter_floor("00");
    harness.step();
    const Position start = at();
    for (const char* usual : {"W", "A", "S", "D", "Up", "Down", "Left", "Right"}) {
        hold(usual, 30);
        EXPECT_EQ(at(), start) << usual << " still walks";
    }
    // Floor 00's first room has room to the right of its start and back.
    hold("L", 13);
    EXPECT_EQ(at(), Position(start.x() + 1, start.y()));
    hold("J", 13);
    EXPECT_EQ(at(), start);
}

}  // namespace
