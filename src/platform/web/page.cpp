#include "platform/web/page.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/display_pace.hpp"

namespace {
std::optional<std::pair<int, int>> room_for_canvas;
// The player's own keys (--keys): where the touch controls' usual keys now lie.
std::vector<std::pair<int, int>> touch_routes;
}  // namespace

// SDL's entry for a key of the keyboard, the one its browser key handler
// calls; not in SDL's public headers, but linked in from the static SDL2
// 2.26.5 that ports/build_deps.sh builds and checks.
extern "C" int SDL_SendKeyboardKey(Uint8 state, SDL_Scancode scancode);

extern "C" {

// Called by the page with the canvas size it wants, in device pixels, so that
// the picture is sharp on high-density screens.
EMSCRIPTEN_KEEPALIVE void telmarch_page_resized(int width, int height) {
    room_for_canvas = {width, height};
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_RESIZED;
    event.window.data1 = width;
    event.window.data2 = height;
    SDL_PushEvent(&event);
}

// Called by the page's touch controls: a key of the game pressed (1) or
// let go (0), named by its SDL scancode (the key's USB usage number). It goes
// the way SDL's own handler sends a key of the keyboard, so the game cannot
// tell a thumb on the page from a finger on a key: its press counts once,
// it is held while held, and the window losing the keyboard lets it go.
EMSCRIPTEN_KEEPALIVE void telmarch_page_key(int scancode, int pressed) {
    // The keys the touch controls stand in for; nothing else may be typed this way.
    constexpr std::array<SDL_Scancode, 9> GAME_KEYS{SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,  SDL_SCANCODE_LEFT,
                                                    SDL_SCANCODE_RIGHT, SDL_SCANCODE_SPACE, SDL_SCANCODE_E,
                                                    SDL_SCANCODE_Q,     SDL_SCANCODE_M,     SDL_SCANCODE_ESCAPE};
    const auto key = static_cast<SDL_Scancode>(scancode);
    if (std::find(GAME_KEYS.begin(), GAME_KEYS.end(), key) == GAME_KEYS.end()) return;
    // With the player's own keys the usual one may do nothing: the touch
    // control presses the key its action has now.
    int place = scancode;
    for (const auto& [usual, chosen] : touch_routes) {
        if (usual == scancode) place = chosen;
    }
    SDL_SendKeyboardKey(pressed != 0 ? SDL_PRESSED : SDL_RELEASED, static_cast<SDL_Scancode>(place));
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

std::optional<std::pair<int, int>> canvas_room() { return room_for_canvas; }

void route_touch_keys(std::vector<std::pair<int, int>> usual_to_chosen) { touch_routes = std::move(usual_to_chosen); }

void take_over_layout() { emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr); }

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

void show_areas(const void* pixels, int width, int height, int pitch, const std::vector<Rect>& areas) {
    std::vector<int> boxes;
    boxes.reserve(4 * areas.size());
    for (const Rect& area : areas) {
        const Rect inside = overlap(area, Rect{0, 0, width, height});
        if (is_empty(inside)) continue;
        boxes.insert(boxes.end(), {inside.x, inside.y, inside.w, inside.h});
    }
    // clang-format off
    EM_ASM({
        // (One name a statement: a comma outside brackets would end the macro's code.)
        var width = $0;
        var height = $1;
        var pixels = $2;
        var pitch = $3;
        var boxes = $4 >> 2;
        var count = $5;
        var SDL2 = Module['SDL2'];
        // The first frame of every size comes whole, through SDL, which sets these up.
        if (!SDL2 || !SDL2.ctx || SDL2.w !== width || SDL2.h !== height) return;
        var data = SDL2.image.data;
        if (SDL2.data32Data !== data) {
            SDL2.data32 = new Int32Array(data.buffer);
            SDL2.data8 = new Uint8Array(data.buffer);
            SDL2.data32Data = data;
        }
        var data32 = SDL2.data32;
        for (var b = 0; b < count; ++b) {
            var x = HEAP32[boxes + 4 * b];
            var y = HEAP32[boxes + 4 * b + 1];
            var w = HEAP32[boxes + 4 * b + 2];
            var h = HEAP32[boxes + 4 * b + 3];
            for (var row = y; row < y + h; ++row) {
                var from = ((pixels + row * pitch) >> 2) + x;
                var to = row * width + x;
                // Opaque: the canvas would blend a picture's unused alpha byte.
                for (var i = 0; i < w; ++i) data32[to + i] = HEAP32[from + i] | 0xff000000;
            }
            SDL2.ctx.putImageData(SDL2.image, 0, 0, x, y, w, h);
        }
    }, width, height, pixels, pitch, boxes.data(), static_cast<int>(boxes.size() / 4));
    // clang-format on
    count_frame_shown();
}

void count_frame_shown() {
    // clang-format off
    EM_ASM({
        Module['framesShown'] = (Module['framesShown'] | 0) + 1;
        if (Module['onFrameShown']) Module['onFrameShown']();
    });
    // clang-format on
}

void report_end(int status, const char* why) {
    // clang-format off
    EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0, UTF8ToString($1)); }, status, why);
    // clang-format on
}

namespace {
std::function<Picture()> full_redraw;
Picture redrawn;
std::array<int, 4> redrawn_place{};
}  // namespace

Picture blank_canvas(int width, int height) {
    // A canvas holds its pixels as R, G, B, A bytes; SDL's window picture in a
    // page is laid out alike (its alpha byte unused), and so is this one, so
    // that drawing into it goes through the same blits as the window's.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGR888);
    if (surface == nullptr) throw std::runtime_error(std::string("Cannot make a picture: ") + SDL_GetError());
    return Picture::adopt(surface);
}

void offer_full_redraw(std::function<Picture()> draw) { full_redraw = std::move(draw); }

}  // namespace page

extern "C" {

// The frame shown last, drawn afresh and whole: where its pixels lie in the
// program's memory, its width, height and bytes a row; null before the game
// offered a way to draw it.
EMSCRIPTEN_KEEPALIVE const int* telmarch_page_full_redraw() {
    if (!page::full_redraw) return nullptr;
    page::redrawn = page::full_redraw();
    SDL_Surface* surface = surface_of(page::redrawn);
    page::redrawn_place = {static_cast<int>(reinterpret_cast<std::uintptr_t>(surface->pixels)), surface->w, surface->h,
                           surface->pitch};
    return page::redrawn_place.data();
}

}  // extern "C"
