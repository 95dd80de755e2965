#include <SDL.h>

#include <string>

#include "platform/input_backend.hpp"
#include "platform/key_places.hpp"

namespace {

// The game's keys by their place on the keyboard, not their labels: the
// walking keys sit where W A S D sit on a US keyboard, and Space, E and Q
// beside them, so that on AZERTY or Dvorak the hand rests in the same place.
struct KeyPlace {
    KeyboardKey key;
    SDL_Scancode place;
};
constexpr KeyPlace KEY_PLACES[] = {
    {KeyboardKey::W, SDL_SCANCODE_W},         {KeyboardKey::A, SDL_SCANCODE_A},
    {KeyboardKey::S, SDL_SCANCODE_S},         {KeyboardKey::D, SDL_SCANCODE_D},
    {KeyboardKey::Up, SDL_SCANCODE_UP},       {KeyboardKey::Down, SDL_SCANCODE_DOWN},
    {KeyboardKey::Left, SDL_SCANCODE_LEFT},   {KeyboardKey::Right, SDL_SCANCODE_RIGHT},
    {KeyboardKey::Space, SDL_SCANCODE_SPACE}, {KeyboardKey::E, SDL_SCANCODE_E},
    {KeyboardKey::Q, SDL_SCANCODE_Q},         {KeyboardKey::Escape, SDL_SCANCODE_ESCAPE},
    {KeyboardKey::M, SDL_SCANCODE_M},
};

// F11, or Enter with Alt held, as in most desktop games.
bool toggles_fullscreen(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0;
}

class SdlJoystick final : public Joystick {
public:
    explicit SdlJoystick(SDL_Joystick* device) : device_(device) {}
    // Devices stay open for the whole run, as the input mapping expects, and
    // close with their last holder.
    ~SdlJoystick() override { SDL_JoystickClose(device_); }
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;
    int hat_count() const override { return has_cross_buttons() ? 1 : SDL_JoystickNumHats(device_); }
    int button_count() const override { return SDL_JoystickNumButtons(device_); }
    int axis_count() const override { return SDL_JoystickNumAxes(device_); }
    std::pair<int, int> hat() const override {
        if (has_cross_buttons()) {
            auto held = [this](int button) { return SDL_JoystickGetButton(device_, button) != 0 ? 1 : 0; };
            return {held(CROSS_RIGHT) - held(CROSS_LEFT), held(CROSS_UP) - held(CROSS_DOWN)};
        }
        const Uint8 h = SDL_JoystickGetHat(device_, 0);
        const int x = (h & SDL_HAT_RIGHT) ? 1 : (h & SDL_HAT_LEFT) ? -1 : 0;
        const int y = (h & SDL_HAT_UP) ? 1 : (h & SDL_HAT_DOWN) ? -1 : 0;
        return {x, y};
    }
    double axis(int index) const override {
        if (index >= axis_count()) return 0.0;
        const double raw = SDL_JoystickGetAxis(device_, index);
        return raw < 0 ? raw / 32768.0 : raw / 32767.0;
    }

private:
    // A browser shows a gamepad in its standard layout, which has no hat:
    // the cross is buttons 12 to 15. Those four are the hat there.
    static constexpr int CROSS_UP = 12;
    static constexpr int CROSS_DOWN = 13;
    static constexpr int CROSS_LEFT = 14;
    static constexpr int CROSS_RIGHT = 15;
    bool has_cross_buttons() const {
#ifdef __EMSCRIPTEN__
        return SDL_JoystickNumHats(device_) == 0 && SDL_JoystickNumButtons(device_) > CROSS_RIGHT;
#else
        return false;
#endif
    }

    SDL_Joystick* device_;
};

}  // namespace

namespace key_places {

std::optional<int> named(const std::string& name) {
    const SDL_Scancode place = SDL_GetScancodeFromName(name.c_str());
    if (place == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    return static_cast<int>(place);
}

std::string name_of(int place) { return SDL_GetScancodeName(static_cast<SDL_Scancode>(place)); }

std::optional<int> standard(KeyboardKey key) {
    for (const KeyPlace& entry : KEY_PLACES) {
        if (entry.key == key) return static_cast<int>(entry.place);
    }
    return std::nullopt;
}

std::optional<int> place_of(const KeyPlaces& chosen, KeyboardKey key) {
    for (const auto& [moved, place] : chosen) {
        if (moved == key) return place;
    }
    return standard(key);
}

KeyboardKey key_at(const KeyPlaces& chosen, int place) {
    for (const auto& [moved, at] : chosen) {
        if (at == place) return moved;
    }
    for (const KeyPlace& entry : KEY_PLACES) {
        // A key the player moved away is read at its new place alone.
        if (static_cast<int>(entry.place) == place)
            return place_of(chosen, entry.key) == place ? entry.key : KeyboardKey::Other;
    }
    return KeyboardKey::Other;
}

}  // namespace key_places

std::vector<RawEvent> SdlInputBackend::poll_events() {
    std::vector<RawEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
                if (e.key.repeat != 0) break;
                events.push_back(toggles_fullscreen(e.key.keysym)
                                     ? RawEvent::toggle_fullscreen()
                                     : RawEvent::key_down(key_places::key_at(chosen_, e.key.keysym.scancode)));
                break;
            case SDL_KEYUP:
                events.push_back({RawEvent::Kind::KeyUp, key_places::key_at(chosen_, e.key.keysym.scancode), 0, 0, 0});
                break;
            case SDL_JOYBUTTONDOWN: events.push_back(RawEvent::button_down(e.jbutton.button)); break;
            case SDL_QUIT: events.push_back(RawEvent::close()); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    events.push_back(RawEvent::resized(e.window.data1, e.window.data2));
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // Exposed: the desktop lost what the window showed; it is drawn and shown in full.
                    events.push_back(RawEvent::window_changed());
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                           e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    events.push_back(RawEvent::window_left());
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    events.push_back(RawEvent::window_returned());
                } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                    events.push_back(RawEvent::close());
                } else {
                    events.push_back({});
                }
                break;
            default: events.push_back({}); break;
        }
    }
    return events;
}

bool SdlInputBackend::key_held(KeyboardKey key) const {
    const std::optional<int> place = key_places::place_of(chosen_, key);
    if (!place) return false;
    return SDL_GetKeyboardState(nullptr)[*place] != 0;
}

int SdlInputBackend::joystick_count() const { return SDL_NumJoysticks(); }

std::shared_ptr<Joystick> SdlInputBackend::open_joystick(int index) {
    SDL_Joystick* device = SDL_JoystickOpen(index);
    if (device == nullptr) return nullptr;
    return std::make_shared<SdlJoystick>(device);
}
