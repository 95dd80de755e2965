#include "platform/frame_clock.hpp"

#include <SDL.h>

SdlFrameClock::SdlFrameClock() : last_(SDL_GetPerformanceCounter()) {}

int SdlFrameClock::tick(int fps) {
    const std::uint64_t frequency = SDL_GetPerformanceFrequency();
    const std::uint64_t frame = frequency / static_cast<std::uint64_t>(fps);
    std::uint64_t now = SDL_GetPerformanceCounter();
    // Sleep for the bulk of the wait, then spin the last millisecond for accuracy.
    while (now - last_ < frame) {
        const std::uint64_t left_ms = (frame - (now - last_)) * 1000 / frequency;
        if (left_ms > 1) SDL_Delay(static_cast<Uint32>(left_ms - 1));
        now = SDL_GetPerformanceCounter();
    }
    const int elapsed = static_cast<int>((now - last_) * 1000 / frequency);
    last_ = now;
    return elapsed;
}
