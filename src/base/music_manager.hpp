#pragma once

#include <optional>
#include <string>

#include "platform/music_stream.hpp"

// Plays one looping background track at a time. Asking for the track that is
// already current keeps it playing; with the music switched off, requests are
// only remembered.
class MusicManager {
public:
    // The stream that tracks play on; without one, music is silent.
    static void set_stream(MusicStream* stream);

    static void playmusic(const std::string& music_name);
    // Gets the named track ready to start, when a playmusic of it would load
    // it: the room ahead's track is read and checked before the room comes.
    static void prepare(const std::string& music_name);
    // The file a track name stands for.
    static std::string track_path(const std::string& music_name);
    // Why the named track could not be played, or nothing when it can (or
    // when there is no stream to play it on).
    static std::optional<std::string> track_problem(const std::string& music_name);
    static void set_sound(bool value);
    // Once a frame: a track that stopped by itself while it should loop is
    // reported once, and the game plays on without music.
    static void watch();
    static bool sound() { return sound_; }
    // The stream plays where nobody hears it (no audio device): the music
    // switch changes nothing the player would notice.
    static bool without_device() { return stream_ != nullptr && !stream_->audible(); }

    static inline std::string _CURRENT_SOUND;

private:
    static inline bool sound_ = true;
    static inline MusicStream* stream_ = nullptr;
};
