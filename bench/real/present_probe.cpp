// Preloaded into the benchmarked program (LD_PRELOAD): writes one line per
// present, and one per window-size event the program takes from SDL, to the
// file named by PRESENT_PROBE_LOG, so that the benchmark sees frames, window
// sizes, CPU time and when a resize reached the program, without its help:
//   <monotonic ns> <width> <height> <process CPU ns> <P: present | S: size event>
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nanoseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void record(int w, int h, char kind) {
    static FILE* log = [] {
        const char* path = std::getenv("PRESENT_PROBE_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (log == nullptr) return;
    std::fprintf(log, "%lld %d %d %lld %c\n", nanoseconds(CLOCK_MONOTONIC), w, h, nanoseconds(CLOCK_PROCESS_CPUTIME_ID),
                 kind);
    std::fflush(log);
}

void record_present(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    record(w, h, 'P');
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    record_present(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    record_present(window);
    return result;
}

// The moment the program learns of a new window size: what it does from here
// to its first present at that size is its own part of a resize, the rest
// (before) is the window system's.
extern "C" int SDL_PollEvent(SDL_Event* event) {
    static auto real = next<int (*)(SDL_Event*)>("SDL_PollEvent");
    const int result = real(event);
    if (result == 1 && event != nullptr && event->type == SDL_WINDOWEVENT &&
        event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        record(event->window.data1, event->window.data2, 'S');
    return result;
}
