#include <SDL.h>

#include "platform/input_backend.hpp"

namespace {

Key key_of(SDL_Keycode code) {
    switch (code) {
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_SPACE: return Key::Space;
        case SDLK_e: return Key::E;
        case SDLK_q: return Key::Q;
        case SDLK_ESCAPE: return Key::Escape;
        default: return Key::Other;
    }
}

SDL_Scancode scancode_of(Key key) {
    switch (key) {
        case Key::W: return SDL_GetScancodeFromKey(SDLK_w);
        case Key::A: return SDL_GetScancodeFromKey(SDLK_a);
        case Key::S: return SDL_GetScancodeFromKey(SDLK_s);
        case Key::D: return SDL_GetScancodeFromKey(SDLK_d);
        case Key::Up: return SDL_SCANCODE_UP;
        case Key::Down: return SDL_SCANCODE_DOWN;
        case Key::Left: return SDL_SCANCODE_LEFT;
        case Key::Right: return SDL_SCANCODE_RIGHT;
        case Key::Space: return SDL_SCANCODE_SPACE;
        case Key::E: return SDL_GetScancodeFromKey(SDLK_e);
        case Key::Q: return SDL_GetScancodeFromKey(SDLK_q);
        case Key::Escape: return SDL_SCANCODE_ESCAPE;
        case Key::Other: break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

class SdlJoystick final : public Joystick {
public:
    explicit SdlJoystick(SDL_Joystick* device) : device_(device) {}
    // Devices stay open for the whole run, as the input mapping expects.
    int hat_count() const override { return SDL_JoystickNumHats(device_); }
    int button_count() const override { return SDL_JoystickNumButtons(device_); }
    int axis_count() const override { return SDL_JoystickNumAxes(device_); }
    std::pair<int, int> hat() const override {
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
    SDL_Joystick* device_;
};

}  // namespace

std::vector<RawEvent> SdlInputBackend::poll_events() {
    std::vector<RawEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_KEYDOWN:
                if (e.key.repeat == 0) events.push_back(RawEvent::key_down(key_of(e.key.keysym.sym)));
                break;
            case SDL_KEYUP: events.push_back({RawEvent::Kind::KeyUp, key_of(e.key.keysym.sym), 0, 0, 0}); break;
            case SDL_JOYBUTTONDOWN: events.push_back(RawEvent::button_down(e.jbutton.button)); break;
            case SDL_QUIT: events.push_back(RawEvent::close()); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    events.push_back(RawEvent::resized(e.window.data1, e.window.data2));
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

bool SdlInputBackend::key_held(Key key) const {
    const SDL_Scancode code = scancode_of(key);
    if (code == SDL_SCANCODE_UNKNOWN) return false;
    return SDL_GetKeyboardState(nullptr)[code] != 0;
}

int SdlInputBackend::joystick_count() const { return SDL_NumJoysticks(); }

std::shared_ptr<Joystick> SdlInputBackend::open_joystick(int index) {
    SDL_Joystick* device = SDL_JoystickOpen(index);
    if (device == nullptr) return nullptr;
    return std::make_shared<SdlJoystick>(device);
}
