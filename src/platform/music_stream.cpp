#include "platform/music_stream.hpp"

#include <SDL_mixer.h>

#include <stdexcept>

MixerMusicStream::MixerMusicStream(bool audio_open) : audio_open_(audio_open) {}

MixerMusicStream::~MixerMusicStream() {
    if (music_ != nullptr) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
}

void MixerMusicStream::load_and_loop(const std::string& path) {
    if (!audio_open_) return;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("Cannot load music " + path + ": " + Mix_GetError());
    }
    Mix_HaltMusic();
    if (music_ != nullptr) Mix_FreeMusic(music_);
    music_ = loaded;
    Mix_PlayMusic(music_, -1);
}

void MixerMusicStream::stop() {
    if (audio_open_) Mix_HaltMusic();
}

void MixerMusicStream::loop_loaded() {
    if (audio_open_ && music_ != nullptr) Mix_PlayMusic(music_, -1);
}

double MixerMusicStream::loaded_duration() const { return music_ != nullptr ? Mix_MusicDuration(music_) : -1.0; }
