/*
 * Turns SDL's queued events into the editor's own EditEvent list, so that callers handle no SDL
 * types. Each poll drains the queue to its end and keeps the order of arrival; key_of and
 * button_of translate the codes on the way. The queue is shared by the whole process, so an event
 * taken here is gone for any other reader.
 */
#include <SDL.h>

#include "platform/edit_input.hpp"

namespace {

// Goes by the key's label in the current layout, not its place, so Ctrl+Z is the key marked Z on a
// German keyboard too. Unlisted keys still arrive, as Other.
EditKey key_of(SDL_Keycode sym) {
    switch (sym) {
        case SDLK_UP: return EditKey::Up;
        case SDLK_DOWN: return EditKey::Down;
        case SDLK_LEFT: return EditKey::Left;
        case SDLK_RIGHT: return EditKey::Right;
        case SDLK_TAB: return EditKey::Tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return EditKey::Enter;
        case SDLK_DELETE: return EditKey::Delete;
        case SDLK_BACKSPACE: return EditKey::Backspace;
        case SDLK_PAGEUP: return EditKey::PageUp;
        case SDLK_PAGEDOWN: return EditKey::PageDown;
        case SDLK_HOME: return EditKey::Home;
        case SDLK_ESCAPE: return EditKey::Escape;
        case SDLK_F1: return EditKey::F1;
        case SDLK_F5: return EditKey::F5;
        case SDLK_b: return EditKey::B;
        case SDLK_d: return EditKey::D;
        case SDLK_g: return EditKey::G;
        case SDLK_h: return EditKey::H;
        case SDLK_k: return EditKey::K;
        case SDLK_m: return EditKey::M;
        case SDLK_n: return EditKey::N;
        case SDLK_r: return EditKey::R;
        case SDLK_s: return EditKey::S;
        case SDLK_y: return EditKey::Y;
        case SDLK_z: return EditKey::Z;
        default: return EditKey::Other;
    }
}

// Left is 1 and right 3; the middle button and any side buttons all become 2.
int button_of(Uint8 button) { return button == SDL_BUTTON_LEFT ? 1 : button == SDL_BUTTON_RIGHT ? 3 : 2; }

}  // namespace

std::vector<EditEvent> SdlEditInput::poll() {
    std::vector<EditEvent> events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        EditEvent out;
        switch (event.type) {
            case SDL_QUIT: out.kind = EditEvent::Kind::Close; break;
            case SDL_KEYDOWN:
                // Repeats of a held key are not filtered, so holding an arrow gives a run of
                // events. Either Ctrl or Shift key counts.
                out = EditEvent::key_down(key_of(event.key.keysym.sym), (event.key.keysym.mod & KMOD_CTRL) != 0,
                                          (event.key.keysym.mod & KMOD_SHIFT) != 0);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                out = EditEvent::mouse(
                    event.type == SDL_MOUSEBUTTONDOWN ? EditEvent::Kind::MouseDown : EditEvent::Kind::MouseUp,
                    event.button.x, event.button.y, button_of(event.button.button));
                break;
            case SDL_MOUSEMOTION:
                out = EditEvent::mouse(EditEvent::Kind::MouseMove, event.motion.x, event.motion.y);
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_RESIZED) {
                    out.kind = EditEvent::Kind::Resized;
                    out.width = event.window.data1;
                    out.height = event.window.data2;
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    // Closing the last window normally brings SDL_QUIT as well, so one click can
                    // give two Close events.
                    out.kind = EditEvent::Kind::Close;
                } else {
                    // Exposed, maximised, restored: the window is drawn and shown whole again.
                    out.kind = EditEvent::Kind::WindowChanged;
                }
                break;
            // Continues the while loop, skipping the push below: key releases, wheel turns and
            // other unhandled events leave no entry.
            default: continue;
        }
        events.push_back(out);
    }
    return events;
}
