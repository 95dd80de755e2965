#pragma once

#include <memory>
#include <string>

#include "platform/picture.hpp"

struct SDL_Window;

// The game's one desktop window, drawn through its own picture.
class Window {
public:
    Window(const std::string& caption, const Picture& icon);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Gives the window exactly this size and returns its new picture.
    Picture set_size(int width, int height);
    void set_minimum_size(int width, int height);
    // Shows what was drawn into the window's picture.
    void present();

private:
    std::string caption_;
    Picture icon_;
    SDL_Window* window_ = nullptr;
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
