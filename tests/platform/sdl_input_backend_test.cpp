#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "harness/game_harness.hpp"
#include "platform/input_backend.hpp"

namespace {

// Real SDL events, pushed into SDL's queue as the desktop would send them.
class SdlInput : public testing::Test {
protected:
    void SetUp() override { backend.poll_events(); }  // whatever earlier windows left behind

    static void push_key(SDL_Keycode key, Uint8 repeat) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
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
    push_key(SDLK_w, 0);
    push_key(SDLK_w, 1);
    push_key(SDLK_w, 1);
    push_key(SDLK_SPACE, 0);
    const auto events = read();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, RawEvent::Kind::KeyDown);
    EXPECT_EQ(events[0].key, KeyboardKey::W);
    EXPECT_EQ(events[1].key, KeyboardKey::Space);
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

}  // namespace
