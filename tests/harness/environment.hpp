#pragma once

#include <cstdlib>
#include <string>

// The tests and tools choose SDL's drivers through the environment before SDL
// starts. Windows' C library has no setenv; its _putenv also updates the
// process environment that SDL reads there.
inline void set_environment(const std::string& name, const std::string& value) {
#ifdef _WIN32
    _putenv((name + "=" + value).c_str());
#else
    setenv(name.c_str(), value.c_str(), 1);
#endif
}

inline void unset_environment(const std::string& name) {
#ifdef _WIN32
    // "NAME=" takes the variable out.
    _putenv((name + "=").c_str());
#else
    unsetenv(name.c_str());
#endif
}

// Every test and headless tool: an offscreen window, a silent audio driver,
// and the window's picture in plain memory (an accelerated one would load the
// system's GL driver, whose allocations the leak checker reports).
inline void use_headless_drivers() {
    set_environment("SDL_VIDEODRIVER", "offscreen");
    set_environment("SDL_AUDIODRIVER", "dummy");
    set_environment("SDL_FRAMEBUFFER_ACCELERATION", "0");
}
