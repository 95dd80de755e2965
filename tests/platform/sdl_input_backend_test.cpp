#include <SDL.h>
#include <gtest/gtest.h>

#include <iterator>
#include <utility>
#include <vector>

#include "harness/game_harness.hpp"
#include "platform/input_backend.hpp"

namespace {

// Real SDL events, pushed into SDL's queue as the desktop would send them.
class SdlInput : public testing::Test {
protected:
    void SetUp() override { backend.poll_events(); }  // whatever earlier windows left behind

    // A key as the desktop reports it: where it sits, and what its label says
    // in the user's layout.
    static void push_key(SDL_Scancode place, SDL_Keycode label, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.scancode = place;
        event.key.keysym.sym = label;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    }
    static void push_window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.data1 = data1;
        event.window.data2 = data2;
        SDL_PushEvent(&event);
    }
    // The events the game reads, without the ones it ignores.
    std::vector<RawEvent> read() {
        std::vector<RawEvent> seen;
        for (const RawEvent& event : backend.poll_events()) {
            if (event.kind != RawEvent::Kind::Other) seen.push_back(event);
        }
        return seen;
    }

    GameHarness harness;  // an open window, as in the game
    SdlInputBackend backend;
};

TEST_F(SdlInput, AKeyHeldDownIsOnePressTheDesktopsRepeatsAreDropped) {
    push_key(SDL_SCANCODE_W, SDLK_w, 0);
    push_key(SDL_SCANCODE_W, SDLK_w, 1);
    push_key(SDL_SCANCODE_W, SDLK_w, 1);
    push_key(SDL_SCANCODE_SPACE, SDLK_SPACE, 0);
    const auto events = read();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, RawEvent::Kind::KeyDown);
    EXPECT_EQ(events[0].key, KeyboardKey::W);
    EXPECT_EQ(events[1].key, KeyboardKey::Space);
}

// The labels each layout prints on the keys in the places of W A S D, E and
// Q. Whatever they say, the keys in those places walk, swap and lay bombs.
struct Layout {
    const char* name;
    SDL_Keycode w, a, s, d, e, q;
};
constexpr Layout LAYOUTS[] = {
    {"QWERTY", SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_e, SDLK_q},
    {"AZERTY", SDLK_z, SDLK_q, SDLK_s, SDLK_d, SDLK_e, SDLK_a},
    {"QWERTZ", SDLK_w, SDLK_a, SDLK_s, SDLK_d, SDLK_e, SDLK_q},
    {"Dvorak", SDLK_COMMA, SDLK_a, SDLK_o, SDLK_e, SDLK_PERIOD, SDLK_QUOTE},
    {"Colemak", SDLK_w, SDLK_a, SDLK_r, SDLK_s, SDLK_f, SDLK_q},
};

TEST_F(SdlInput, TheGameKeysAreTheirPlacesOnTheKeyboardWhateverTheLayoutPrintsOnThem) {
    for (const Layout& layout : LAYOUTS) {
        SCOPED_TRACE(layout.name);
        const std::pair<SDL_Scancode, SDL_Keycode> pressed[] = {
            {SDL_SCANCODE_W, layout.w}, {SDL_SCANCODE_A, layout.a}, {SDL_SCANCODE_S, layout.s},
            {SDL_SCANCODE_D, layout.d}, {SDL_SCANCODE_E, layout.e}, {SDL_SCANCODE_Q, layout.q},
        };
        for (const auto& [place, label] : pressed) {
            push_key(place, label);
            push_key(place, label, 0, SDL_KEYUP);
        }
        const auto events = read();
        const KeyboardKey expected[] = {KeyboardKey::W, KeyboardKey::A, KeyboardKey::S,
                                        KeyboardKey::D, KeyboardKey::E, KeyboardKey::Q};
        ASSERT_EQ(events.size(), 2 * std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i) {
            EXPECT_EQ(events[2 * i].kind, RawEvent::Kind::KeyDown);
            EXPECT_EQ(events[2 * i].key, expected[i]);
            EXPECT_EQ(events[2 * i + 1].kind, RawEvent::Kind::KeyUp);
            EXPECT_EQ(events[2 * i + 1].key, expected[i]);
        }
    }
}

TEST_F(SdlInput, AKeyWhoseLabelIsAGameKeyButWhosePlaceIsNotIsNoGameKey) {
    // On AZERTY the key labelled Q sits where A does; the one labelled A, in Q's place.
    push_key(SDL_SCANCODE_A, SDLK_q);
    push_key(SDL_SCANCODE_Q, SDLK_a);
    push_key(SDL_SCANCODE_Z, SDLK_w);  // the key labelled W on AZERTY: no game key there
    const auto events = read();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, KeyboardKey::A);
    EXPECT_EQ(events[1].key, KeyboardKey::Q);
    EXPECT_EQ(events[2].key, KeyboardKey::Other);
}

TEST_F(SdlInput, TheWindowsCloseRequestAndTheQuitEventBothClose) {
    push_window(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const auto events = read();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, RawEvent::Kind::Close);
    EXPECT_EQ(events[1].kind, RawEvent::Kind::Close);
}

TEST_F(SdlInput, AResizeComesThroughWithItsNewSize) {
    push_window(SDL_WINDOWEVENT_RESIZED, 1024, 600);
    const auto events = read();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, RawEvent::Kind::Resized);
    EXPECT_EQ(events[0].width, 1024);
    EXPECT_EQ(events[0].height, 600);
}

// Leaving the window holds play still: minimising it or giving the keyboard
// to another window leaves it, the keyboard coming back returns to it.
TEST_F(SdlInput, LeavingTheWindowAndComingBackComeThrough) {
    push_window(SDL_WINDOWEVENT_FOCUS_LOST);
    push_window(SDL_WINDOWEVENT_MINIMIZED);
    push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
    const auto events = read();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, RawEvent::Kind::WindowLeft);
    EXPECT_EQ(events[1].kind, RawEvent::Kind::WindowLeft);
    EXPECT_EQ(events[2].kind, RawEvent::Kind::WindowReturned);
}

}  // namespace
