#include "base/music_manager.hpp"

#include "res.hpp"

void MusicManager::set_stream(MusicStream* stream) { stream_ = stream; }

void MusicManager::playmusic(const std::string& music_name) {
    if (music_name == _CURRENT_SOUND) return;
    _CURRENT_SOUND = music_name;
    if (!sound_ || stream_ == nullptr) return;
    stream_->load_and_loop(res::SOUND_DIR + music_name + ".ogg");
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
