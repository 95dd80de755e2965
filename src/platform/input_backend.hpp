#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The keyboard keys the game listens to, named by their place on a US
// keyboard (the same place on every layout); every other key is `Other`.
enum class KeyboardKey { W, A, S, D, Up, Down, Left, Right, Space, E, Q, Escape, M, Other };

// One window or input event of a frame, reduced to what the game reads.
struct RawEvent {
    // WindowChanged: maximised, restored or resized by anyone, us included.
    // ToggleFullscreen: F11 or Alt+Enter, a window matter that makes no game event.
    // WindowLeft: the window was minimised or lost the keyboard; WindowReturned: it has the keyboard again.
    enum class Kind {
        KeyDown,
        KeyUp,
        ButtonDown,
        Close,
        Resized,
        WindowChanged,
        ToggleFullscreen,
        WindowLeft,
        WindowReturned,
        Other
    };
    Kind kind = Kind::Other;
    KeyboardKey key = KeyboardKey::Other;  // KeyDown, KeyUp
    int button = 0;                        // ButtonDown
    int width = 0;                         // Resized
    int height = 0;                        // Resized

    static RawEvent key_down(KeyboardKey k) { return {Kind::KeyDown, k, 0, 0, 0}; }
    static RawEvent button_down(int b) { return {Kind::ButtonDown, KeyboardKey::Other, b, 0, 0}; }
    static RawEvent close() { return {Kind::Close, KeyboardKey::Other, 0, 0, 0}; }
    static RawEvent resized(int w, int h) { return {Kind::Resized, KeyboardKey::Other, 0, w, h}; }
    static RawEvent window_changed() { return {Kind::WindowChanged, KeyboardKey::Other, 0, 0, 0}; }
    static RawEvent toggle_fullscreen() { return {Kind::ToggleFullscreen, KeyboardKey::Other, 0, 0, 0}; }
    static RawEvent window_left() { return {Kind::WindowLeft, KeyboardKey::Other, 0, 0, 0}; }
    static RawEvent window_returned() { return {Kind::WindowReturned, KeyboardKey::Other, 0, 0, 0}; }
};

// An opened gamepad (joystick) device.
class Joystick {
public:
    virtual ~Joystick() = default;
    virtual int hat_count() const = 0;
    virtual int button_count() const = 0;
    virtual int axis_count() const = 0;
    // Hat 0 as (x, y), each -1, 0 or +1, y = +1 pushed up.
    virtual std::pair<int, int> hat() const = 0;
    // An axis normalised to -1 .. +1 as the device reports it (down is positive).
    virtual double axis(int index) const = 0;
};

// Where a frame's events, the keyboard state and the gamepads come from.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Every event pending since the previous call.
    virtual std::vector<RawEvent> poll_events() = 0;
    virtual bool key_held(KeyboardKey key) const = 0;
    virtual int joystick_count() const = 0;
    // Opens the device at `index`; it stays open for the whole run.
    virtual std::shared_ptr<Joystick> open_joystick(int index) = 0;
};

// The player's own keys (`--keys`): each of the game's keys listed is read
// at this place on the keyboard (SDL's scancode, see platform/key_places.hpp)
// or, without one, nowhere; the keys not listed stay at their own places.
using KeyPlaces = std::vector<std::pair<KeyboardKey, std::optional<int>>>;

// Events, keyboard and gamepads from SDL.
class SdlInputBackend final : public InputBackend {
public:
    explicit SdlInputBackend(KeyPlaces chosen = {}) : chosen_(std::move(chosen)) {}
    std::vector<RawEvent> poll_events() override;
    bool key_held(KeyboardKey key) const override;
    int joystick_count() const override;
    std::shared_ptr<Joystick> open_joystick(int index) override;

private:
    KeyPlaces chosen_;
};
