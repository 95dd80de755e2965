#include "platform/music_stream.hpp"

#include <SDL_mixer.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// What keeps the file from being a readable Ogg stream, or nothing. A FIFO or
// device would block the mixer's read forever, so only regular files pass.
std::optional<std::string> file_problem(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return "no such file";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    std::ifstream file(path, std::ios::binary);
    std::array<char, 4> magic{};
    if (!file || !file.read(magic.data(), magic.size())) return "cannot be read";
    if (std::string(magic.data(), magic.size()) != "OggS") return "not an Ogg file";
    return std::nullopt;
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

MixerMusicStream::MixerMusicStream(bool audio_open) : audio_open_(audio_open) {}

void MixerMusicStream::HaltAndFree::operator()(_Mix_Music* music) const {
    Mix_HaltMusic();
    Mix_FreeMusic(music);
}

void MixerMusicStream::load_and_loop(const std::string& path) {
    if (auto problem = file_problem(path)) throw std::runtime_error("Cannot load music " + path + ": " + *problem);
    if (!audio_open_) return;
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (loaded == nullptr) {
        throw std::runtime_error("Cannot load music " + path + ": " + Mix_GetError());
    }
    Mix_HaltMusic();
    music_.reset(loaded);
    Mix_PlayMusic(music_.get(), -1);
}

void MixerMusicStream::stop() {
    if (audio_open_) Mix_HaltMusic();
}

void MixerMusicStream::loop_loaded() {
    if (audio_open_ && music_ != nullptr) Mix_PlayMusic(music_.get(), -1);
}

std::optional<std::string> MixerMusicStream::problem(const std::string& path) const { return track_problem(path); }

double MixerMusicStream::loaded_duration() const { return music_ != nullptr ? Mix_MusicDuration(music_.get()) : -1.0; }
