// Preloaded into the benchmarked program (LD_PRELOAD): writes one line per
// present to the file named by PRESENT_PROBE_LOG, so that the benchmark sees
// frames, window sizes and CPU time without the program's help:
//   <monotonic ns> <width> <height> <process CPU ns>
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

void record(SDL_Window* window) {
    static FILE* log = [] {
        const char* path = std::getenv("PRESENT_PROBE_LOG");
        return path ? std::fopen(path, "w") : nullptr;
    }();
    if (log == nullptr) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    std::fprintf(log, "%lld %d %d %lld\n", nanoseconds(CLOCK_MONOTONIC), w, h,
                 nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(log);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    static auto real = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    const int result = real(window);
    record(window);
    return result;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const int result = real(window, rects, count);
    record(window);
    return result;
}
