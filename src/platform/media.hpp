#pragma once

#include <string>

// SDL and its companions for as long as the one Media object lives: video,
// joysticks, pictures and fonts start with it, the audio device opens when
// asked, and all of them shut down with it. The application declares it
// before everything that uses them, so that everything else ends first.
class Media {
public:
    // Starts video, joysticks, pictures and fonts; throws when SDL cannot start.
    Media();
    ~Media();
    Media(const Media&) = delete;
    Media& operator=(const Media&) = delete;

    // Opens the audio device (see media::open_audio); false when none opens.
    bool open_audio();

private:
    bool audio_open_ = false;
};

// The start-up steps one by one, in the order the game needs them.
namespace media {
bool font_facility_available();
bool mixer_facility_available();
// Asks SDL to present the window's picture without an OpenGL detour, unless
// the user's environment says otherwise.
void prefer_software_present();
// Lets memory of freed pictures go back to the system at once, so a window
// that shrinks gives up what its larger pictures took.
void give_back_large_pictures();
// Lets the screensaver run until the game holds it off: SDL would hold it
// off from the start.
void leave_screensaver_to_the_game();
// Gives the game's name to what SDL tells the desktop about it (the
// screensaver hold, the sound stream). Before `start` or after, before the
// audio opens.
void name_the_game(const std::string& name);
// Asks for a window drawn in memory only (SDL's offscreen video driver),
// whatever the display: a replay played as fast as it goes shows nothing.
// Before `start`.
void draw_in_memory();
// Starts video, joysticks, pictures and fonts; throws when SDL cannot start or
// would only draw into memory without SDL_VIDEODRIVER or draw_in_memory
// asking for that.
void start();
// Shuts down what `start` started.
void stop();
// The volumes, of SDL_mixer's 128, of the music and of every effect channel.
// Every effect is made about -12 LUFS at its loudest and never peaks over
// -6 dBFS; the music plays 9 dB under the effects, so every effect stands
// 6 dB or more over the music's loudest moments. Both play 4 dB down, so a
// blast that breaks a stone and hits an enemy, over the music, stays under
// full scale (at full volume those three alone reach +1.3 dBFS).
inline constexpr int MUSIC_VOLUME = 28;
inline constexpr int EFFECT_VOLUME = 80;
// Opens the audio device at 22050 Hz, signed 16-bit, stereo, 512 samples,
// with the music at MUSIC_VOLUME. Returns false when no device opens.
bool open_audio();
// The line that says the game plays without sound, and why, after open_audio
// found no device; empty after it opened one. The game says it only once it
// is sure to play, so a broken installation still ends with its one line.
const std::string& audio_missing_line();
// Closes the audio device and the audio subsystem, however often they were
// opened; does nothing when neither is open.
void close_audio();
}  // namespace media
