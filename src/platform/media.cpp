#include "platform/media.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

#include <stdexcept>
#include <string>

#include "platform/system_memory.hpp"

Media::Media() {
    try {
        media::start();
    } catch (...) {
        // Whatever started before the failure ends here: no destructor runs.
        media::stop();
        throw;
    }
}

Media::~Media() {
    if (audio_open_) media::close_audio();
    media::stop();
}

bool Media::open_audio() {
    audio_open_ = media::open_audio();
    return audio_open_;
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

void give_back_large_pictures() { system_memory::return_freed_blocks_from(256 * 1024); }

void leave_screensaver_to_the_game() {
    // SDL would hold the screensaver off from its start to its end; the game
    // holds it off itself while it is played (SdlWindow::allow_screensaver).
    SDL_SetHintWithPriority(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1", SDL_HINT_DEFAULT);
}

void name_the_game(const std::string& name) {
    // What the desktop shows for the game's hold on the screensaver and for
    // its sound, instead of SDL's "My SDL application".
    SDL_SetHintWithPriority(SDL_HINT_APP_NAME, name.c_str(), SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_SCREENSAVER_INHIBIT_ACTIVITY_NAME, ("Playing " + name).c_str(), SDL_HINT_DEFAULT);
}

namespace {
bool memory_asked_for = false;
}  // namespace

void draw_in_memory() {
    memory_asked_for = true;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

void start() {
    // All before SDL_Init: the hints must precede the first window surface
    // and the start of video.
    prefer_software_present();
    give_back_large_pictures();
    leave_screensaver_to_the_game();
    // Audio starts on its own in open_audio: a machine without sound still plays.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL: ") + SDL_GetError());
    }
    // Without a display SDL falls back to drawing into memory, and the game
    // would run where nobody sees it; only a deliberate choice may do that.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const bool asked_for = memory_asked_for || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
    if ((driver == "offscreen" || driver == "dummy") && !asked_for) {
        throw std::runtime_error("No display to open the game window on");
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        throw std::runtime_error(std::string("Cannot start the picture library: ") + IMG_GetError());
    }
    if (!font_facility_available()) {
        throw std::runtime_error(std::string("Cannot start the font library: ") + TTF_GetError());
    }
}

#if defined(__linux__)
// ALSA's library prints its own lines to standard error for every card it
// looks for and does not find, eight of them on a machine without sound,
// though the game goes on silently and says so in one line of its own.
extern "C" void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa() {
    // SDL loads ALSA on demand; loading it first gives SDL this very library
    // with its error printer already quiet. Without ALSA there is nothing to quiet.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set_handler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        set_handler(&ignore_alsa_error);
    }
    // The library stays loaded for the program's life: it calls the handler.
}
#else
void quiet_alsa() {}
#endif

namespace {
std::string audio_missing;
}  // namespace

bool open_audio() {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 512) != 0) {
        audio_missing = std::string("No audio device, playing without music: ") + Mix_GetError();
        return false;
    }
    audio_missing.clear();
    Mix_VolumeMusic(MUSIC_VOLUME);
    return true;
}

const std::string& audio_missing_line() { return audio_missing; }

void close_audio() {
    // The mixer and SDL count their openings; each opening needs its close.
    // Quitting audio that is not running would still count SDL's event queue
    // down and shut it while the window lives, so only what is open closes.
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    while (Mix_QuerySpec(&frequency, &format, &channels) != 0) Mix_CloseAudio();
    while (SDL_WasInit(SDL_INIT_AUDIO) != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void stop() {
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

}  // namespace media
