#include <SDL.h>

#include "platform/input_backend.hpp"

namespace {

KeyboardKey key_of(SDL_Keycode code) {
    switch (code) {
        case SDLK_w: return KeyboardKey::W;
        case SDLK_a: return KeyboardKey::A;
        case SDLK_s: return KeyboardKey::S;
        case SDLK_d: return KeyboardKey::D;
        case SDLK_UP: return KeyboardKey::Up;
        case SDLK_DOWN: return KeyboardKey::Down;
        case SDLK_LEFT: return KeyboardKey::Left;
        case SDLK_RIGHT: return KeyboardKey::Right;
        case SDLK_SPACE: return KeyboardKey::Space;
        case SDLK_e: return KeyboardKey::E;
        case SDLK_q: return KeyboardKey::Q;
        case SDLK_ESCAPE: return KeyboardKey::Escape;
        default: return KeyboardKey::Other;
    }
}

// F11, or Enter with Alt held, as in most desktop games.
bool toggles_fullscreen(const SDL_Keysym& key) {
    if (key.sym == SDLK_F11) return true;
    const bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
    return enter && (key.mod & KMOD_ALT) != 0;
}

SDL_Scancode scancode_of(KeyboardKey key) {
    switch (key) {
        case KeyboardKey::W: return SDL_GetScancodeFromKey(SDLK_w);
        case KeyboardKey::A: return SDL_GetScancodeFromKey(SDLK_a);
        case KeyboardKey::S: return SDL_GetScancodeFromKey(SDLK_s);
        case KeyboardKey::D: return SDL_GetScancodeFromKey(SDLK_d);
        case KeyboardKey::Up: return SDL_SCANCODE_UP;
        case KeyboardKey::Down: return SDL_SCANCODE_DOWN;
        case KeyboardKey::Left: return SDL_SCANCODE_LEFT;
        case KeyboardKey::Right: return SDL_SCANCODE_RIGHT;
        case KeyboardKey::Space: return SDL_SCANCODE_SPACE;
        case KeyboardKey::E: return SDL_GetScancodeFromKey(SDLK_e);
        case KeyboardKey::Q: return SDL_GetScancodeFromKey(SDLK_q);
        case KeyboardKey::Escape: return SDL_SCANCODE_ESCAPE;
        case KeyboardKey::Other: break;
    }
    return SDL_SCANCODE_UNKNOWN;
}

class SdlJoystick final : public Joystick {
public:
    explicit SdlJoystick(SDL_Joystick* device) : device_(device) {}
    // Devices stay open for the whole run, as the input mapping expects, and
    // close with their last holder.
    ~SdlJoystick() override { SDL_JoystickClose(device_); }
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;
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
                if (e.key.repeat != 0) break;
                events.push_back(toggles_fullscreen(e.key.keysym) ? RawEvent::toggle_fullscreen()
                                                                  : RawEvent::key_down(key_of(e.key.keysym.sym)));
                break;
            case SDL_KEYUP: events.push_back({RawEvent::Kind::KeyUp, key_of(e.key.keysym.sym), 0, 0, 0}); break;
            case SDL_JOYBUTTONDOWN: events.push_back(RawEvent::button_down(e.jbutton.button)); break;
            case SDL_QUIT: events.push_back(RawEvent::close()); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    events.push_back(RawEvent::resized(e.window.data1, e.window.data2));
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    // Exposed: the desktop lost what the window showed; it is drawn and shown in full.
                    events.push_back(RawEvent::window_changed());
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
