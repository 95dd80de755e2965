#pragma once

#include <memory>
#include <set>
#include <vector>

#include "platform/input_backend.hpp"

// What the player asked for in one frame.
enum class InputEvent { QUIT = 0, MOVE_UP = 1, MOVE_RIGHT = 2, MOVE_DOWN = 3, MOVE_LEFT = 4, ATTACK = 5, SWAP = 6, BOMB = 7 };

using InputEvents = std::set<InputEvent>;

// Turns a frame's raw events, the held keys and one gamepad into game events.
// Held keys, hat and stick repeat every frame; presses count once.
class InputManager {
public:
    // Chooses the gamepad: the first device with a hat and at least four buttons.
    explicit InputManager(InputBackend& backend);

    InputEvents get_events(const std::vector<RawEvent>& events) const;

    const std::shared_ptr<Joystick>& joystick() const { return joystick_; }

private:
    InputBackend& backend_;
    std::shared_ptr<Joystick> joystick_;
    // Devices opened while choosing stay open, so their buttons keep counting.
    std::vector<std::shared_ptr<Joystick>> opened_;
};
