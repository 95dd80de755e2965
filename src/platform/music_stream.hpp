#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/track_fade.hpp"

struct _Mix_Music;

// The mixer's one music stream. The game asks it to load and loop a track,
// to stop, and to start again whatever it loaded last. Each of these cuts
// the music at once: the next track starts when asked, and what played
// before fades out over a few milliseconds, so a cut never clicks.
class MusicStream {
public:
    virtual ~MusicStream() = default;
    // Replaces whatever plays with the file and loops it from its beginning.
    virtual void load_and_loop(const std::string& path) = 0;
    virtual void stop() = 0;
    // Loops the track loaded last from its beginning.
    virtual void loop_loaded() = 0;
    // Reads, checks and opens the track at `path` ahead of time, so that a
    // following load_and_loop of that path starts it without that work. A
    // track that cannot play is left for load_and_loop to refuse.
    virtual void prepare(const std::string& /*path*/) {}
    // Why the track file at `path` could not be played, or nothing when it can.
    virtual std::optional<std::string> problem(const std::string& path) const = 0;
    // Once, after a looping track stopped without being asked to (a file
    // damaged or cut since start): why, as far as the decoder tells.
    virtual std::optional<std::string> fell_silent() { return std::nullopt; }
    // Whether what it plays is heard: not without an audio device.
    virtual bool audible() const { return true; }
};

// The stream backed by SDL_mixer. Without an open audio device it stays silent.
class MixerMusicStream final : public MusicStream {
public:
    explicit MixerMusicStream(bool audio_open);
    ~MixerMusicStream() override;
    MixerMusicStream(MixerMusicStream&&) noexcept = default;
    MixerMusicStream& operator=(MixerMusicStream&&) = delete;
    void load_and_loop(const std::string& path) override;
    void stop() override;
    void loop_loaded() override;
    void prepare(const std::string& path) override;
    std::optional<std::string> problem(const std::string& path) const override;
    std::optional<std::string> fell_silent() override;
    bool audible() const override { return audio_open_; }
    // Length of the loaded track in seconds, or a negative number when unknown.
    double loaded_duration() const;
    // The fade the mixer's output runs through, for the format the device
    // granted; none when the output is not one it works on.
    const TrackChangeFade* track_fade() const { return fade_.get(); }

private:
    // Halts the track before freeing it: the mixer must not read freed data.
    struct HaltAndFree {
        void operator()(_Mix_Music* music) const;
    };
    // A track that never played is freed without halting the one that plays.
    struct Free {
        void operator()(_Mix_Music* music) const;
    };
    // Cuts the music under the audio lock and marks the cut for the fade,
    // so the buffer after the cut is the one that fades.
    template <class Cut>
    void cut(Cut&& cut_music);

    bool audio_open_;
    // Whether the loaded track should be sounding now.
    bool looping_ = false;
    // Fades the mixer's output across every cut; it stays where the audio
    // thread found it however the stream moves.
    std::unique_ptr<TrackChangeFade> fade_;
    // One owner of the decoded track, so the stream moves but never copies.
    std::unique_ptr<_Mix_Music, HaltAndFree> music_;
    // The track prepared ahead (opened only with a device) and its path.
    std::optional<std::string> prepared_path_;
    std::unique_ptr<_Mix_Music, Free> prepared_;
};

// Why the track file at `path` cannot be played, or nothing when it can. With
// an open audio device the mixer decodes it; without one it must at least be a
// readable Ogg file, so a broken installation shows on every machine.
std::optional<std::string> track_problem(const std::string& path);
