#include "platform/music_stream.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <stdexcept>

#include "platform/file_check.hpp"

namespace {

// What keeps the file from being a whole, readable Ogg Vorbis stream, or
// nothing. Every page is checked here, so a track damaged in its middle is
// refused at start instead of falling silent when play reaches the damage. A
// FIFO or device would block the mixer's read forever, so only regular files pass.
std::optional<std::string> file_problem(const std::string& path) {
    try {
        file_check::ogg_seconds(file_check::read_file(path, "Cannot load music"), path, "Cannot load music");
    } catch (const file_check::Refused& refused) {
        return refused.reason();
    }
    return std::nullopt;
}

// The device SDL_mixer opened: the one that is not stopped, or 0.
SDL_AudioDeviceID mixer_device() {
    for (SDL_AudioDeviceID id = 1; id < 16; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) return id;
    }
    return 0;
}

void fade_output(void* fade, Uint8* stream, int bytes) {
    static_assert(sizeof(std::int16_t) * 2 == 4, "stereo frames of 16-bit samples");
    static_cast<TrackChangeFade*>(fade)->process(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

bool audio_is_open() {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

}  // namespace

std::optional<std::string> track_problem(const std::string& path) {
    if (auto problem = file_problem(path)) return problem;
    if (!audio_is_open()) return std::nullopt;
    Mix_Music* decoded = Mix_LoadMUS(path.c_str());
    if (decoded == nullptr) return std::string(Mix_GetError());
    Mix_FreeMusic(decoded);
    return std::nullopt;
}

MixerMusicStream::MixerMusicStream(bool audio_open)
    : audio_open_(audio_open), fade_(audio_open ? std::make_unique<TrackChangeFade>() : nullptr) {
    // The output is signed 16-bit stereo (media::open_audio), the fade's format.
    if (fade_) Mix_SetPostMix(fade_output, fade_.get());
}

MixerMusicStream::~MixerMusicStream() {
    if (fade_) Mix_SetPostMix(nullptr, nullptr);
}

template <class Cut>
void MixerMusicStream::cut(Cut&& cut_music) {
    const SDL_AudioDeviceID device = mixer_device();
    if (device != 0) SDL_LockAudioDevice(device);
    cut_music();
    if (fade_) fade_->mark_change();
    if (device != 0) SDL_UnlockAudioDevice(device);
}

void MixerMusicStream::HaltAndFree::operator()(_Mix_Music* music) const {
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

void MixerMusicStream::load_and_loop(const std::string& path) {
    if (auto problem = file_problem(path)) throw std::runtime_error("Cannot load music " + file_check::readable(path, 200) + ": " + *problem);
    if (!audio_open_) return;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("Cannot load music " + file_check::readable(path, 200) + ": " + Mix_GetError());
    }
    cut([this, loaded] {
        Mix_HaltMusic();
        music_.reset(loaded);
        looping_ = Mix_PlayMusic(music_.get(), -1) == 0;
    });
}

void MixerMusicStream::stop() {
    looping_ = false;
    if (audio_open_) cut([] { Mix_HaltMusic(); });
}

void MixerMusicStream::loop_loaded() {
    if (audio_open_ && music_ != nullptr) cut([this] { looping_ = Mix_PlayMusic(music_.get(), -1) == 0; });
}

std::optional<std::string> MixerMusicStream::fell_silent() {
    if (!looping_ || Mix_PlayingMusic() != 0) return std::nullopt;
    looping_ = false;
    const std::string reason = Mix_GetError();
    return reason.empty() ? "the track could not be decoded further" : reason;
}

std::optional<std::string> MixerMusicStream::problem(const std::string& path) const { return track_problem(path); }

double MixerMusicStream::loaded_duration() const { return music_ != nullptr ? Mix_MusicDuration(music_.get()) : -1.0; }
