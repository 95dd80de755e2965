#include "platform/web/page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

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

namespace page {

void take_over_layout() {
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
}

void run_frames(void (*frame)()) {
    // 0: at the display's refresh (requestAnimationFrame), which also pauses
    // the game while its tab is hidden.
    emscripten_set_main_loop(frame, 0, false);
}

void stop_frames() { emscripten_cancel_main_loop(); }

void report_end(int status, const char* why) {
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0, UTF8ToString($1)); }, status, why);
    // clang-format on
}

}  // namespace page
