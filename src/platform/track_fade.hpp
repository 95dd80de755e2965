#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

// Smooths the mixer's output where the music is cut: when one track ends or
// gives way to the next, the last moments of what was playing fade out over
// a few milliseconds (played backwards from the cut, so the wave runs on
// without a step) while the new sound fades in from the very first sample.
// The change is heard at once; only the click is gone.
//
// Works on interleaved signed 16-bit samples of the output the mixer really
// opened (the device may have granted another channel count or frequency
// than asked for), one mixer buffer at a time, on the audio thread.
// `mark_change` comes from the game thread; called under the audio lock, it
// makes the next buffer the first one after the cut.
class TrackChangeFade {
public:
    // Short enough that the next track starts on time, long enough that the
    // ear hears no click.
    static constexpr int FADE_MILLISECONDS = 5;

    TrackChangeFade(int channels, int frequency);

    int channels() const { return channels_; }
    // The fade's length in frames of the output (110 at 22050 Hz).
    int fade_frames() const { return fade_frames_; }

    // The music was cut just now: the next buffer fades across the cut.
    void mark_change() { change_pending_.store(true); }
    // Fades across a cut marked before this buffer, then remembers its end.
    void process(std::int16_t* samples, int frames);

private:
    int channels_;
    int fade_frames_;
    // The last fade_frames_ frames played, oldest first, and those frames as
    // they were at the last cut, which the fade plays back. Both are sized
    // once here: the audio thread never allocates.
    std::vector<std::int16_t> tail_;
    std::vector<std::int16_t> at_cut_;
    // Written by the game thread, read by the audio thread.
    std::atomic<bool> change_pending_{false};
    int fade_done_;  // frames of the running fade already played

    void fade(std::int16_t* samples, int frames);
    void remember(const std::int16_t* samples, int frames);
};
