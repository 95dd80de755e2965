/*
 * Turns held keys, this frame's raw events and one gamepad's hat and stick into a single set of
 * game inputs. The constructor looks for a gamepad among the devices already present, and
 * choose_late_gamepad resumes that search while none has been chosen. Both advance the same index,
 * walked_, so a device already looked at is not opened again. get_events changes none of this
 * state and only reads the gamepad chosen so far.
 */
#include "base/inputs.hpp"

InputManager::InputManager(InputBackend& backend) : backend_(backend) { choose_gamepad(backend_.joystick_count()); }

void InputManager::choose_gamepad(int count) {
    while (walked_ < count) {
        // The index moves on before the result is checked, so a device that fails to open is
        // passed over, not retried.
        auto device = backend_.open_joystick(walked_++);
        if (!device) continue;
        // Rejected devices are kept here too, not just the chosen one.
        opened_.push_back(device);
        // get_events reads the hat without checking that there is one, so a device without a hat
        // must not get past this line.
        if (device->hat_count() < 1 || device->button_count() < 4) continue;
        joystick_ = device;
        break;
    }
}

void InputManager::choose_late_gamepad() {
    if (joystick_) return;
    const int count = backend_.joystick_count();
    // A device that left moved the later ones down by one index; those were
    // all looked at, and a new one comes after them.
    if (count < walked_) walked_ = count;
    choose_gamepad(count);
}

InputEvents InputManager::get_events(const std::vector<RawEvent>& events) const {
    InputEvents result;
    // Movement follows the key's present state, not its press event, so it lasts as long as the
    // key is down. Opposite keys held together report both directions.
    auto held = [&](KeyboardKey a, KeyboardKey b) { return backend_.key_held(a) || backend_.key_held(b); };
    if (held(KeyboardKey::W, KeyboardKey::Up)) result.insert(InputEvent::MOVE_UP);
    if (held(KeyboardKey::D, KeyboardKey::Right)) result.insert(InputEvent::MOVE_RIGHT);
    if (held(KeyboardKey::S, KeyboardKey::Down)) result.insert(InputEvent::MOVE_DOWN);
    if (held(KeyboardKey::A, KeyboardKey::Left)) result.insert(InputEvent::MOVE_LEFT);

    for (const RawEvent& event : events) {
        switch (event.kind) {
            case RawEvent::Kind::KeyDown:
                if (event.key == KeyboardKey::Space) result.insert(InputEvent::ATTACK);
                else if (event.key == KeyboardKey::E) result.insert(InputEvent::SWAP);
                else if (event.key == KeyboardKey::Q) result.insert(InputEvent::BOMB);
                else if (event.key == KeyboardKey::Escape) result.insert(InputEvent::QUIT);
                else if (event.key == KeyboardKey::M) result.insert(InputEvent::MAP);
                break;
            case RawEvent::Kind::ButtonDown:
                if (event.button == 0) result.insert(InputEvent::ATTACK);
                else if (event.button == 1 || event.button == 2) result.insert(InputEvent::SWAP);
                else if (event.button == 3) result.insert(InputEvent::BOMB);
                // Beyond the four buttons every gamepad has.
                else if (event.button == 4) result.insert(InputEvent::MAP);
                break;
            case RawEvent::Kind::Close: result.insert(InputEvent::QUIT); break;
            default: break;
        }
    }

    if (joystick_) {
        const auto [hat_x, hat_y] = joystick_->hat();
        if (hat_x == -1) result.insert(InputEvent::MOVE_LEFT);
        if (hat_x == 1) result.insert(InputEvent::MOVE_RIGHT);
        if (hat_y == -1) result.insert(InputEvent::MOVE_DOWN);
        if (hat_y == 1) result.insert(InputEvent::MOVE_UP);
        // A device without a stick simply reports no stick movement.
        const double x = joystick_->axis_count() > 0 ? joystick_->axis(0) : 0.0;
        // The sign is turned so that up is positive, as on the hat: a raw -0.8 becomes 0.8 and
        // gives MOVE_UP. A tilt of exactly 0.5 still counts as rest.
        const double y = joystick_->axis_count() > 1 ? -joystick_->axis(1) : 0.0;
        if (x < -0.5) result.insert(InputEvent::MOVE_LEFT);
        if (x > 0.5) result.insert(InputEvent::MOVE_RIGHT);
        if (y < -0.5) result.insert(InputEvent::MOVE_DOWN);
        if (y > 0.5) result.insert(InputEvent::MOVE_UP);
    }
    return result;
}
