#pragma once

#include <memory>
#include <string>
#include <utility>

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
    Picture picture() override;
    bool takes_size_requests() const override;
    bool fullscreen() const override;
    void set_fullscreen(bool on) override;
    void set_minimum_size(int width, int height) override;
    void present() override;

private:
    std::string caption_;
    Picture icon_;
    SDL_Window* window_ = nullptr;
    // Whether the window was maximised when it went fullscreen.
    bool maximised_before_fullscreen_ = false;
};

// Start-up of SDL and its companions, in the order the game needs.
namespace media {
bool font_facility_available();
bool mixer_facility_available();
// Asks SDL to present the window's picture without an OpenGL detour, unless
// the user's environment says otherwise.
void prefer_software_present();
// Lets memory of freed pictures go back to the system at once, so a window
// that shrinks gives up what its larger pictures took.
void give_back_large_pictures();
// Starts video, joysticks, pictures and fonts; throws when SDL cannot start or
// would only draw into memory without SDL_VIDEODRIVER asking for that.
void start();
// The volume, of SDL_mixer's 128, at which the music and every effect play:
// half, 6 dB under full scale. The music alone peaks 1.5 dB under full scale;
// a blast that breaks a stone and hits an enemy, with a pickup and a fuse,
// over the music sums to 3 to 4 dB above full scale: at full volume they clip.
inline constexpr int MIX_VOLUME = 64;
// Opens the audio device at 22050 Hz, signed 16-bit, stereo, 512 samples,
// with the music at MIX_VOLUME. Returns false, after saying so on standard
// output, when no device opens.
bool open_audio();
}  // namespace media
