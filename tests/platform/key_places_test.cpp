/*
 * Checks the link between the game's keys and physical places on the keyboard, which SDL calls
 * scancodes. The first two tests use the lookup functions alone, with names and then with a
 * player's choices laid over the default places. The last sends SDL events through the real
 * backend, to show that input obeys the same choices.
 */
#include "platform/key_places.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "harness/game_harness.hpp"
#include "platform/input_backend.hpp"

namespace {

TEST(KeyPlaces, NamesArePlacesOnAUsKeyboardInAnyCase) {
    EXPECT_EQ(key_places::named("I"), SDL_SCANCODE_I);
    EXPECT_EQ(key_places::named("space"), SDL_SCANCODE_SPACE);
    EXPECT_EQ(key_places::named("Right Shift"), SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(key_places::named("Keypad 8"), SDL_SCANCODE_KP_8);
    EXPECT_EQ(key_places::named("Foo"), std::nullopt);
    EXPECT_EQ(key_places::named(""), std::nullopt);
    EXPECT_EQ(key_places::name_of(SDL_SCANCODE_LEFT), "Left");
}

TEST(KeyPlaces, AMovedKeyIsReadAtItsNewPlaceAlone) {
    // W moves to the place of I, and Up is given no place at all. A key left out of the map, like
    // S, keeps its default place.
    const KeyPlaces chosen{{KeyboardKey::W, SDL_SCANCODE_I}, {KeyboardKey::Up, std::nullopt}};
    EXPECT_EQ(key_places::place_of(chosen, KeyboardKey::W), SDL_SCANCODE_I);
    EXPECT_EQ(key_places::place_of(chosen, KeyboardKey::Up), std::nullopt);
    EXPECT_EQ(key_places::place_of(chosen, KeyboardKey::S), SDL_SCANCODE_S);
    EXPECT_EQ(key_places::key_at(chosen, SDL_SCANCODE_I), KeyboardKey::W);
    // The place W has left does not fall back to W; it reads as Other.
    EXPECT_EQ(key_places::key_at(chosen, SDL_SCANCODE_W), KeyboardKey::Other);
    EXPECT_EQ(key_places::key_at(chosen, SDL_SCANCODE_UP), KeyboardKey::Other);
    EXPECT_EQ(key_places::key_at(chosen, SDL_SCANCODE_S), KeyboardKey::S);
    EXPECT_EQ(key_places::key_at({}, SDL_SCANCODE_W), KeyboardKey::W);
}

// Real SDL key events, as the desktop sends them, read by the backend with
// the player's keys.
TEST(KeyPlaces, TheSdlBackendReadsTheChosenPlaces) {
    GameHarness harness;  // an open window, as in the game
    SdlInputBackend backend({{KeyboardKey::W, SDL_SCANCODE_I}, {KeyboardKey::Up, std::nullopt}});
    // Takes what is already queued, so that the next poll starts from the events pushed below.
    backend.poll_events();
    for (const SDL_Scancode place : {SDL_SCANCODE_I, SDL_SCANCODE_W, SDL_SCANCODE_UP, SDL_SCANCODE_S}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        // Only the scancode is filled in; the key symbol stays zero, so the backend has to go by
        // place.
        event.key.keysym.scancode = place;
        SDL_PushEvent(&event);
    }
    std::vector<KeyboardKey> keys;
    for (const RawEvent& event : backend.poll_events()) {
        if (event.kind == RawEvent::Kind::KeyDown) keys.push_back(event.key);
    }
    EXPECT_EQ(keys, (std::vector{KeyboardKey::W, KeyboardKey::Other, KeyboardKey::Other, KeyboardKey::S}));
}

}  // namespace
