/*
 * Holds one static record of the current track name, the sound switch and a borrowed stream, and
 * turns requests into calls on that stream. Nothing can be heard until set_stream() has supplied
 * one.
 */
#include "base/music_manager.hpp"

#include <iostream>

#include "base/res.hpp"
#include "platform/file_check.hpp"

void MusicManager::set_stream(MusicStream* stream) { stream_ = stream; }

void MusicManager::playmusic(const std::string& music_name) {
    if (music_name == _CURRENT_SOUND) return;
    _CURRENT_SOUND = music_name;
    if (!sound_ || stream_ == nullptr) return;
    stream_->load_and_loop(track_path(music_name));
}

void MusicManager::prepare(const std::string& music_name) {
    // The same three conditions as in playmusic(), but the current name stays untouched, so the
    // later playmusic() still sees a new name and loads it.
    if (music_name == _CURRENT_SOUND || !sound_ || stream_ == nullptr) return;
    stream_->prepare(track_path(music_name));
}

std::string MusicManager::track_path(const std::string& music_name) { return res::track_file(music_name); }

std::optional<std::string> MusicManager::track_problem(const std::string& music_name) {
    if (stream_ == nullptr) return std::nullopt;
    return stream_->problem(track_path(music_name));
}

void MusicManager::watch() {
    if (stream_ == nullptr) return;
    // The stream gives only the reason; the track named in the report comes from _CURRENT_SOUND.
    if (const auto reason = stream_->fell_silent()) {
        std::cout << "Music track " << file_check::readable(track_path(_CURRENT_SOUND), 200)
                  << " stopped; playing on without music: " << *reason << std::endl;
    }
}

void MusicManager::set_sound(bool value) {
    sound_ = value;
    if (stream_ == nullptr) return;
    if (value) {
        stream_->loop_loaded();
    } else {
        stream_->stop();
    }
}
