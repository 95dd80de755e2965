#include "platform/window.hpp"

#include "platform/x11_window.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/page.hpp"
#endif

#include <SDL.h>

#include <algorithm>
#include <vector>

#include <iostream>
#include <stdexcept>
#include <string>

namespace {
#ifdef __EMSCRIPTEN__
// A web page asks for its canvas in device pixels itself (platform/web);
// SDL's own high-DPI canvas there would be drawn into a quarter only.
constexpr Uint32 HIGH_DPI = 0;
#else
// On a scaled desktop the picture gets every pixel of the screen instead of
// being blown up, and blurred, a second time.
constexpr Uint32 HIGH_DPI = SDL_WINDOW_ALLOW_HIGHDPI;
#endif
}  // namespace

SdlWindow::SdlWindow(const std::string& caption, const Picture& icon) : caption_(caption), icon_(icon) {}

SdlWindow::~SdlWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::request_size(int width, int height) {
    if (window_ == nullptr) {
        window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | HIGH_DPI);
        if (window_ == nullptr) throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());
        if (icon_) SDL_SetWindowIcon(window_, surface_of(icon_));
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
}

std::pair<int, int> SdlWindow::real_size() const {
    // SDL takes a size it asked for as granted after a tenth of a second,
    // even when the window manager refused it (as openbox does while the
    // user still holds the window's edge); the X server knows.
    if (const auto real = x11_window_size(window_)) return *real;
    int width = 0;
    int height = 0;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
    return {width, height};
}

#ifdef __EMSCRIPTEN__
std::pair<int, int> SdlWindow::given_size() const {
    const auto room = page::canvas_room();
    return room ? *room : real_size();
}
#endif

Picture SdlWindow::picture() {
    SDL_Surface* surface = window_ != nullptr ? SDL_GetWindowSurface(window_) : nullptr;
    if (surface == nullptr) throw std::runtime_error(std::string("Cannot draw into the window: ") + SDL_GetError());
    return Picture::borrow(surface);
}

bool SdlWindow::takes_size_requests() const {
    if (window_ == nullptr) return true;
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
}

bool SdlWindow::fullscreen() const {
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::set_fullscreen(bool on) {
    if (window_ == nullptr) return;
    if (on) maximised_before_fullscreen_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::cout << "Cannot switch fullscreen " << (on ? "on" : "off") << ": " << SDL_GetError() << std::endl;
        return;
    }
    if (on && !window_system_went_fullscreen()) {
        // Without a window manager nobody carries the request out: SDL would
        // draw for the whole screen into a window that kept its size.
        SDL_SetWindowFullscreen(window_, 0);
        // SDL still takes the window for screen-sized; telling it the size
        // the window kept gives the picture that size again.
        if (const auto real = x11_window_size(window_)) SDL_SetWindowSize(window_, real->first, real->second);
        // The sizes SDL reported for the fullscreen that never came are no
        // one's wish; the window is as it was.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        std::cout << "Cannot switch fullscreen on: the window system keeps the window at its size" << std::endl;
        return;
    }
    // SDL brings a window back from fullscreen at its last floating size;
    // a player who had maximised it expects it maximised again.
    if (!on && maximised_before_fullscreen_) SDL_MaximizeWindow(window_);
}

bool SdlWindow::window_system_went_fullscreen() const {
    SDL_DisplayMode screen;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return true;
    // A window manager takes a moment to answer; a fifth of a second, once, on a key press.
    for (int wait = 0; wait < 20; ++wait) {
        const auto real = x11_window_size(window_);
        if (!real) return true;  // no way to ask: trust SDL
        if (real->first >= screen.w && real->second >= screen.h) return true;
        SDL_Delay(10);
    }
    return false;
}

void SdlWindow::set_minimum_size(int width, int height) {
    if (window_ != nullptr) SDL_SetWindowMinimumSize(window_, width, height);
}

bool SdlWindow::in_front() const {
    if (window_ == nullptr) return false;
    const Uint32 flags = SDL_GetWindowFlags(window_);
    return (flags & SDL_WINDOW_INPUT_FOCUS) != 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

void SdlWindow::allow_screensaver(bool allowed) {
    if (screensaver_allowed_ == allowed) return;
    screensaver_allowed_ = allowed;
    if (allowed) {
        SDL_EnableScreenSaver();
        x11_release_screensaver(window_);
    } else {
        SDL_DisableScreenSaver();
    }
}

void SdlWindow::present() {
    if (window_ != nullptr) SDL_UpdateWindowSurface(window_);
#ifdef __EMSCRIPTEN__
    page::count_frame_shown();
#endif
}

void SdlWindow::present_areas(const std::vector<Rect>& areas) {
    if (window_ == nullptr) return;
#ifdef __EMSCRIPTEN__
    // A page copies only what changed into its canvas, as a desktop shows only that.
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        page::show_areas(surface->pixels, surface->w, surface->h, surface->pitch, areas);
        return;
    }
#endif
    std::vector<SDL_Rect> rects;
    rects.reserve(areas.size());
    for (const Rect& a : areas) rects.push_back({a.x, a.y, a.w, a.h});
    // Also with no area: the frame is still shown (and paced) like any other.
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

std::pair<int, int> scaled_for_desktop(std::pair<int, int> size) {
#ifdef _WIN32
    // Windows' own unit: 96 dots per inch at 100 %.
    constexpr float UNSCALED_DPI = 96.0f;
    // Room left for the window's frame and the taskbar's neighbours.
    constexpr float MOST_OF_THE_SCREEN = 0.9f;
    float dpi = 0.0f;
    SDL_Rect usable{};
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) != 0 || SDL_GetDisplayUsableBounds(0, &usable) != 0) return size;
    const float fits = std::min(static_cast<float>(usable.w) * MOST_OF_THE_SCREEN / static_cast<float>(size.first),
                                static_cast<float>(usable.h) * MOST_OF_THE_SCREEN / static_cast<float>(size.second));
    const float scale = std::max(1.0f, std::min(dpi / UNSCALED_DPI, fits));
    return {static_cast<int>(static_cast<float>(size.first) * scale + 0.5f),
            static_cast<int>(static_cast<float>(size.second) * scale + 0.5f)};
#else
    return size;
#endif
}
