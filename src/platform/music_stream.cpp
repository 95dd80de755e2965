#include "platform/music_stream.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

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

// The device SDL_mixer opened: the one that is not stopped, or 0. SDL
// numbers open devices from 1 to 16. Asking about a number that is not open
// leaves "Invalid audio device ID" as SDL's last error, which would be
// reported as the reason a track fell silent: the error is put back.
SDL_AudioDeviceID mixer_device() {
    const std::string last_error = SDL_GetError();
    SDL_AudioDeviceID found = 0;
    for (SDL_AudioDeviceID id = 1; id <= 16 && found == 0; ++id) {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) found = id;
    }
    if (last_error.empty()) {
        SDL_ClearError();
    } else {
        SDL_SetError("%s", last_error.c_str());
    }
    return found;
}

void fade_output(void* fade, Uint8* stream, int bytes) {
    auto* track_fade = static_cast<TrackChangeFade*>(fade);
    const int frame_bytes = static_cast<int>(sizeof(std::int16_t)) * track_fade->channels();
    track_fade->process(reinterpret_cast<std::int16_t*>(stream), bytes / frame_bytes);
}

// A fade for the output the mixer opened (the device may have granted
// another channel count or frequency), or none when its samples are not the
// signed 16-bit ones the fade works on.
std::unique_ptr<TrackChangeFade> fade_for_output(bool audio_open) {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (!audio_open || Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
    if (format != AUDIO_S16SYS || channels < 1 || frequency < 1) return nullptr;
    return std::make_unique<TrackChangeFade>(channels, frequency);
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

MixerMusicStream::MixerMusicStream(bool audio_open) : audio_open_(audio_open), fade_(fade_for_output(audio_open)) {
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

void MixerMusicStream::Free::operator()(_Mix_Music* music) const { Mix_FreeMusic(music); }

void MixerMusicStream::prepare(const std::string& path) {
    prepared_.reset();
    prepared_path_.reset();
    if (file_problem(path)) return;
    if (audio_open_) {
        prepared_.reset(Mix_LoadMUS(path.c_str()));
        if (prepared_ == nullptr) return;
    }
    prepared_path_ = path;
}

void MixerMusicStream::load_and_loop(const std::string& path) {
    Mix_Music* loaded = nullptr;
    if (prepared_path_ == path) {
        prepared_path_.reset();
        loaded = prepared_.release();
    } else {
        if (auto problem = file_problem(path)) {
            throw std::runtime_error("Cannot load music " + file_check::readable(path, 200) + ": " + *problem);
        }
        if (!audio_open_) return;
        loaded = Mix_LoadMUS(path.c_str());
        if (loaded == nullptr) {
            throw std::runtime_error("Cannot load music " + file_check::readable(path, 200) + ": " + Mix_GetError());
        }
    }
    if (loaded == nullptr) return;  // checked ahead, with no device to play it on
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
