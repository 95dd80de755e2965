#include "platform/web/page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include "platform/display_pace.hpp"

extern "C" {

// Called by the page with the canvas size it wants, in device pixels, so that
// the picture is sharp on high-density screens.
EMSCRIPTEN_KEEPALIVE void telmarch_page_resized(int width, int height) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    event.window.data1 = width;
    event.window.data2 = height;
    SDL_PushEvent(&event);
}

}  // extern "C"

namespace {

void (*game_frame)() = nullptr;
int frames_per_second = 60;
double game_frame_due_ms = 0.0;

void display_frame() {
    const DisplayFrame frame = pace_display_frame(emscripten_get_now(), game_frame_due_ms, frames_per_second);
    game_frame_due_ms = frame.due_ms;
    if (frame.step) game_frame();
}

}  // namespace

namespace page {

void take_over_layout() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
}

void run_frames(void (*frame)(), int fps) {
    game_frame = frame;
    frames_per_second = fps;
    game_frame_due_ms = emscripten_get_now();
    // 0: at the display's refresh (requestAnimationFrame), which also pauses
    // the game while its tab is hidden; display_frame skips the display
    // frames that come sooner than the game's rate.
    emscripten_set_main_loop(display_frame, 0, false);
}

void stop_frames() { emscripten_cancel_main_loop(); }

void report_end(int status, const char* why) {
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0, UTF8ToString($1)); }, status, why);
    // clang-format on
}

}  // namespace page
