#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/input_backend.hpp"

// What the player asked for in one frame.
enum class InputEvent {
    QUIT = 0,
    MOVE_UP = 1,
    MOVE_RIGHT = 2,
    MOVE_DOWN = 3,
    MOVE_LEFT = 4,
    ATTACK = 5,
    SWAP = 6,
    BOMB = 7,
    // Shows or hides the map of the floor.
    MAP = 8
};

using InputEvents = std::set<InputEvent>;

// Turns a frame's raw events, the held keys and one gamepad into game events.
// Held keys, hat and stick repeat every frame; presses count once.
class InputManager {
public:
    // Chooses the gamepad: the first device with a hat and at least four buttons.
    explicit InputManager(InputBackend& backend);

    InputEvents get_events(const std::vector<RawEvent>& events) const;

    // While no gamepad is in use, looks at the devices that came since and
    // chooses among them as above. The desktop never calls it: its gamepad
    // is the one there at the start. A web page is shown a gamepad only once
    // a button was pressed on it, which may be at any time.
    void choose_late_gamepad();

    const std::shared_ptr<Joystick>& joystick() const { return joystick_; }

private:
    InputBackend& backend_;
    std::shared_ptr<Joystick> joystick_;
    // Devices opened while choosing stay open, so their buttons keep counting.
    std::vector<std::shared_ptr<Joystick>> opened_;
    // How many devices, by index, were looked at.
    int walked_ = 0;

    void choose_gamepad(int count);
};
