#include "platform/x11_window.hpp"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

std::optional<std::pair<int, int>> x11_window_size(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo needs the version filled in beforehand.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    // SDL loaded the X library itself; the game does not link it.
    static void* const xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xlib == nullptr) return std::nullopt;
    using Sync = int (*)(Display*, Bool);
    using GetAttributes = Status (*)(Display*, ::Window, XWindowAttributes*);
    const auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
    const auto get_attributes = reinterpret_cast<GetAttributes>(dlsym(xlib, "XGetWindowAttributes"));
    if (sync == nullptr || get_attributes == nullptr) return std::nullopt;
    // Waits until the server has handled the requests already sent; False leaves queued events for
    // SDL to read.
    sync(info.info.x11.display, False);
    XWindowAttributes attributes{};
    if (get_attributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return std::nullopt;
    return std::pair{attributes.width, attributes.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

void x11_release_screensaver(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    // The screensaver extension's library, as SDL loaded it; without it SDL
    // suspended nothing.
    static void* const xss = dlopen("libXss.so.1", RTLD_LAZY | RTLD_NOLOAD);
    static void* const xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (xss == nullptr || xlib == nullptr) return;
    using Suspend = void (*)(Display*, Bool);
    using Flush = int (*)(Display*);
    const auto suspend = reinterpret_cast<Suspend>(dlsym(xss, "XScreenSaverSuspend"));
    const auto flush = reinterpret_cast<Flush>(dlsym(xlib, "XFlush"));
    if (suspend == nullptr || flush == nullptr) return;
    // The server counts each client's suspensions, and SDL makes one each
    // time it holds the screensaver off; one release undoes it, and a
    // release with none outstanding is ignored (where D-Bus took the hold).
    suspend(info.info.x11.display, False);
    flush(info.info.x11.display);
#else
    (void)window;
#endif
}
