#include "platform/window.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <malloc.h>

#include <iostream>
#include <stdexcept>
#include <string>

SdlWindow::SdlWindow(const std::string& caption, const Picture& icon) : caption_(caption), icon_(icon) {}

SdlWindow::~SdlWindow() {
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

void SdlWindow::request_size(int width, int height) {
    if (window_ == nullptr) {
        // High-DPI allowed: on a scaled desktop the picture gets every pixel
        // of the screen instead of being blown up, and blurred, a second time.
        window_ = SDL_CreateWindow(caption_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_ == nullptr) throw std::runtime_error(std::string("Cannot open the window: ") + SDL_GetError());
        if (icon_) SDL_SetWindowIcon(window_, icon_.surface());
    } else {
        SDL_SetWindowSize(window_, width, height);
    }
}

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
    // SDL brings a window back from fullscreen at its last floating size;
    // a player who had maximised it expects it maximised again.
    if (!on && maximised_before_fullscreen_) SDL_MaximizeWindow(window_);
}

void SdlWindow::set_minimum_size(int width, int height) {
    if (window_ != nullptr) SDL_SetWindowMinimumSize(window_, width, height);
}

void SdlWindow::present() {
    if (window_ != nullptr) SDL_UpdateWindowSurface(window_);
}

namespace media {

bool font_facility_available() { return TTF_WasInit() > 0 || TTF_Init() == 0; }

// Music needs the mixer with its Ogg Vorbis decoder.
bool mixer_facility_available() { return (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0; }

void prefer_software_present() {
    // Without a GPU driver SDL would hide a software OpenGL renderer behind the
    // window's picture: every frame uploaded as a texture and rasterised on two
    // more threads. Copying the picture straight into the window (X11 shared
    // memory) costs a fraction of that. Default priority, so a player's own
    // SDL_FRAMEBUFFER_ACCELERATION setting still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

void give_back_large_pictures() {
    // glibc raises its mmap threshold to the largest block ever freed, so after
    // a 4K window every later picture came from the heap, which it never hands
    // back: memory stayed at its 4K peak. A fixed threshold keeps pictures in
    // their own mappings, returned to the system when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
}

void start() {
    prefer_software_present();
    give_back_large_pictures();
    // Audio starts on its own in open_audio: a machine without sound still plays.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drawing into memory, and the game
    // would run where nobody sees it; only a deliberate choice may do that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
        throw std::runtime_error("No display to open the game window on");
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        throw std::runtime_error(std::string("Cannot start the picture library: ") + IMG_GetError());
    }
    if (!font_facility_available()) {
        throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
    }
}

bool open_audio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        std::cout << "No audio device, playing without music: " << Mix_GetError() << std::endl;
        return false;
    }
    Mix_VolumeMusic(MIX_VOLUME);
    return true;
}

}  // namespace media
