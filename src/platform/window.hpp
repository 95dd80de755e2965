#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.hpp"

struct SDL_Window;

// The game's one desktop window, drawn through its own picture. The desktop
// has the last word on its size: a window manager may refuse a size (a
// maximised or tiled window), and fullscreen takes the whole screen.
class Window {
public:
    virtual ~Window() = default;

    // Asks for this size, in the desktop's units (those of resize events).
    virtual void request_size(int width, int height) = 0;
    // The window's real size now, in the desktop's units. A window manager
    // may have refused the last request, or carried it out after the user's
    // next size: this is what the window has, whatever was asked or reported.
    virtual std::pair<int, int> real_size() const = 0;
    // The size the player gave the window's place: the window itself on a
    // desktop; in a web page, the room the page has for the canvas, which
    // takes whatever size the game sets.
    virtual std::pair<int, int> given_size() const { return real_size(); }
    // The window's picture at its real size in pixels, which on a scaled
    // (HiDPI) desktop may be more than the size in desktop units.
    virtual Picture picture() = 0;
    // False while the window is maximised or fullscreen: it then keeps the
    // size the desktop gave it, and asking for another is pointless.
    virtual bool takes_size_requests() const = 0;
    virtual bool fullscreen() const = 0;
    // Desktop fullscreen on or off; off gives the window back as it was
    // before (its last size, maximised again if it was).
    virtual void set_fullscreen(bool on) = 0;
    virtual void set_minimum_size(int width, int height) = 0;
    // Shows what was drawn into the window's picture.
    virtual void present() = 0;
    // Whether a player is at the window: it has the keyboard and is not minimised.
    virtual bool in_front() const = 0;
    // Lets the desktop's screensaver and screen blanking run, or holds them off.
    virtual void allow_screensaver(bool allowed) = 0;
    // Shows only these parts of it (window pixels); the rest is on screen already.
    virtual void present_areas(const std::vector<Rect>& areas) {
        (void)areas;
        present();
    }
};

// The window on the desktop, through SDL.
class SdlWindow final : public Window {
public:
    // The window opens at its first size request, with caption and icon.
    SdlWindow(const std::string& caption, const Picture& icon);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void request_size(int width, int height) override;
    std::pair<int, int> real_size() const override;
#ifdef __EMSCRIPTEN__
    std::pair<int, int> given_size() const override;
#endif
    Picture picture() override;
    bool takes_size_requests() const override;
    bool fullscreen() const override;
    void set_fullscreen(bool on) override;
    void set_minimum_size(int width, int height) override;
    void present() override;
    void present_areas(const std::vector<Rect>& areas) override;
    bool in_front() const override;
    void allow_screensaver(bool allowed) override;

private:
    // Whether the window really covers the screen after a fullscreen request.
    bool window_system_went_fullscreen() const;

    std::string caption_;
    Picture icon_;
    SDL_Window* window_ = nullptr;
    // Whether the window was maximised when it went fullscreen.
    bool maximised_before_fullscreen_ = false;
    // What the desktop was last told; SDL starts by holding the screensaver off.
    std::optional<bool> screensaver_allowed_;
};

// `size` as the desktop's scaling makes it: on Windows, whose scaling (125 %,
// 200 %) a program that declares itself DPI-aware applies itself, the size
// times that scaling in real pixels, kept within the screen's free area;
// `size` itself elsewhere. Needs SDL's video started.
std::pair<int, int> scaled_for_desktop(std::pair<int, int> size);
