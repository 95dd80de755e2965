/*
 * Feeds scripted keys, pads and raw events to an InputManager and compares the events it gives for
 * a frame. Held keys, hat and stick are read from the backend's state on each call, while presses
 * come from the raw events passed in, so a test steers the first by changing the backend and the
 * second by its arguments. A pad is chosen when the manager is built or when choose_late_gamepad
 * is called, so a pad must be added before one of these to be noticed.
 */
#include <gtest/gtest.h>

#include "base/inputs.hpp"
#include "harness/fakes.hpp"

namespace {

using E = InputEvent;

class InputMapping : public ::testing::Test {
protected:
    // Builds a new manager for each call, so the pad is chosen afresh and nothing carries over
    // between frames. Tests about several frames keep a manager of their own.
    InputEvents map(std::vector<RawEvent> events = {}) { return InputManager(backend).get_events(events); }
    // The backend and the test share the pad, so a hat or axis set on the returned pointer is what
    // the manager reads next.
    std::shared_ptr<FakeJoystick> add_pad(int hats, int buttons, int axes) {
        backend.joysticks.push_back(std::make_shared<FakeJoystick>(hats, buttons, axes));
        return backend.joysticks.back();
    }
    ScriptedInput backend;
};

TEST_F(InputMapping, HeldKeysGiveMovementEveryFrame) {
    struct Case {
        KeyboardKey key;
        E event;
    };
    for (auto [key, event] : {Case{KeyboardKey::W, E::MOVE_UP},
                              {KeyboardKey::Up, E::MOVE_UP},
                              {KeyboardKey::D, E::MOVE_RIGHT},
                              {KeyboardKey::Right, E::MOVE_RIGHT},
                              {KeyboardKey::S, E::MOVE_DOWN},
                              {KeyboardKey::Down, E::MOVE_DOWN},
                              {KeyboardKey::A, E::MOVE_LEFT},
                              {KeyboardKey::Left, E::MOVE_LEFT}}) {
        backend.held = {key};
        InputManager manager(backend);
        // No raw event is passed: the held state alone must repeat the movement in each frame.
        for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(manager.get_events({}), InputEvents{event});
    }
    // Opposite directions are both passed on; they do not cancel out here.
    backend.held = {KeyboardKey::W, KeyboardKey::S};
    EXPECT_EQ(map(), (InputEvents{E::MOVE_UP, E::MOVE_DOWN}));
}

TEST_F(InputMapping, PressesCountOnceInTheFrameTheyArrive) {
    InputManager manager(backend);
    backend.held = {KeyboardKey::Space};  // still held next frame: no second ATTACK
    // Two presses of one key within a frame still give a single ATTACK.
    EXPECT_EQ(manager.get_events({RawEvent::key_down(KeyboardKey::Space), RawEvent::key_down(KeyboardKey::Space)}),
              InputEvents{E::ATTACK});
    EXPECT_EQ(manager.get_events({}), InputEvents{});
    EXPECT_EQ(map({RawEvent::key_down(KeyboardKey::E)}), InputEvents{E::SWAP});
    EXPECT_EQ(map({RawEvent::key_down(KeyboardKey::Q)}), InputEvents{E::BOMB});
    EXPECT_EQ(map({RawEvent::key_down(KeyboardKey::M)}), InputEvents{E::MAP});
    // Escape and closing the window both mean QUIT, and together they give it once.
    EXPECT_EQ(map({RawEvent::key_down(KeyboardKey::Escape), RawEvent::close()}), InputEvents{E::QUIT});
    EXPECT_EQ(map({RawEvent::key_down(KeyboardKey::Other), RawEvent::resized(10, 10)}), InputEvents{});
}

TEST_F(InputMapping, GamepadButtons) {
    // Six buttons, numbered 0 to 5, so the last one exists on the pad and yet means nothing.
    add_pad(1, 6, 2);
    for (auto [button, expected] : {std::pair{0, InputEvents{E::ATTACK}},
                                    {1, InputEvents{E::SWAP}},
                                    {2, InputEvents{E::SWAP}},
                                    {3, InputEvents{E::BOMB}},
                                    {4, InputEvents{E::MAP}},
                                    {5, InputEvents{}}}) {
        EXPECT_EQ(map({RawEvent::button_down(button)}), expected) << "button " << button;
    }
}

TEST_F(InputMapping, HatAndStickWithStrictThresholds) {
    auto pad = add_pad(1, 4, 2);
    pad->hat_state = {1, 1};
    EXPECT_EQ(map(), (InputEvents{E::MOVE_RIGHT, E::MOVE_UP}));
    pad->hat_state = {-1, -1};
    EXPECT_EQ(map(), (InputEvents{E::MOVE_LEFT, E::MOVE_DOWN}));
    // The hat is centred so that the movement below can come only from the stick.
    pad->hat_state = {0, 0};
    struct Case {
        double x, y;
        InputEvents expected;
    };
    for (const auto& [x, y, expected] :
         {Case{0.5, 0.0, {}}, Case{0.51, 0.0, {E::MOVE_RIGHT}}, Case{-0.51, 0.0, {E::MOVE_LEFT}},
          Case{0.0, -0.6, {E::MOVE_UP}}, Case{0.0, 0.6, {E::MOVE_DOWN}}, Case{0.0, -0.5, {}}}) {
        pad->axis_state = {x, y};
        EXPECT_EQ(map(), expected) << x << "," << y;
    }
}

// The hat and the W key both ask for up, and the result holds it once.
TEST_F(InputMapping, KeyboardAndGamepadMergeIntoOneSet) {
    auto pad = add_pad(1, 4, 2);
    pad->hat_state = {0, 1};
    backend.held = {KeyboardKey::W};
    EXPECT_EQ(map(), InputEvents{E::MOVE_UP});
}

// The first pad fails for want of a hat despite its eight buttons, the second for having three
// buttons. The third fits and wins over the equally good fourth.
TEST_F(InputMapping, ChoosesFirstDeviceWithHatAndFourButtons) {
    auto no_hat = add_pad(0, 8, 2);
    auto three_buttons = add_pad(1, 3, 2);
    auto good = add_pad(1, 6, 2);
    auto later = add_pad(1, 6, 2);
    InputManager manager(backend);
    EXPECT_EQ(manager.joystick(), good);
    EXPECT_EQ(backend.opened, (std::vector<int>{0, 1, 2}));  // devices after the chosen one stay closed
    // Both rejected pads push their hats to the right, yet nothing moves, because only the chosen
    // pad's hat is read.
    three_buttons->hat_state = {1, 0};
    no_hat->hat_state = {1, 0};
    EXPECT_EQ(manager.get_events({}), InputEvents{});
    // Presses count from any device; the mapping does not tell them apart.
    EXPECT_EQ(manager.get_events({RawEvent::button_down(0)}), InputEvents{E::ATTACK});
    (void)later;
}

// The manager starts with no pad at all; pads plugged in later count only after
// choose_late_gamepad.
TEST_F(InputMapping, LateGamepadIsChosenOnlyWhenAsked) {
    InputManager manager(backend);
    auto no_hat = add_pad(0, 17, 4);
    manager.choose_late_gamepad();
    EXPECT_EQ(manager.joystick(), nullptr);
    auto good = add_pad(1, 17, 4);
    good->hat_state = {0, 1};
    EXPECT_EQ(manager.get_events({}), InputEvents{});  // not before it is asked to look
    manager.choose_late_gamepad();
    EXPECT_EQ(manager.joystick(), good);
    EXPECT_EQ(manager.get_events({}), InputEvents{E::MOVE_UP});
    // Each device is opened once; a chosen pad stays chosen.
    add_pad(1, 17, 4);
    manager.choose_late_gamepad();
    EXPECT_EQ(manager.joystick(), good);
    // The hatless pad at 0 was not opened again by the second look, and the pad at 2 was never
    // opened because one had already been chosen.
    EXPECT_EQ(backend.opened, (std::vector<int>{0, 1}));
    (void)no_hat;
}

// Indexes shift when a pad leaves. The two hatless pads are opened as 0 and 1; once the first is
// gone the other moves down to 0, and the new pad takes index 1. That index therefore appears
// twice among the opened ones, for two different pads.
TEST_F(InputMapping, LateGamepadAfterOneLeft) {
    add_pad(0, 17, 4);
    add_pad(0, 17, 4);
    InputManager manager(backend);
    // Asked every frame: one frame sees the first device gone, a later one the new pad.
    backend.joysticks.erase(backend.joysticks.begin());
    manager.choose_late_gamepad();
    auto good = add_pad(1, 17, 4);
    manager.choose_late_gamepad();
    EXPECT_EQ(manager.joystick(), good);
    EXPECT_EQ(backend.opened, (std::vector<int>{0, 1, 1}));
}

// A hat and four buttons are enough to be chosen. With no axes there is no stick position to read,
// and the hat must still give movement.
TEST_F(InputMapping, PadWithoutSticksDoesNotEndTheGame) {
    auto pad = add_pad(1, 4, 0);
    pad->axis_state = {};
    pad->hat_state = {-1, 0};
    EXPECT_EQ(map(), InputEvents{E::MOVE_LEFT});
}

}  // namespace
