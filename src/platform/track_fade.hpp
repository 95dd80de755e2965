#pragma once

#include <array>
#include <cstdint>

// Smooths the mixer's output where the music is cut: when one track ends or
// gives way to the next, the last moments of what was playing fade out over
// a few milliseconds (played backwards from the cut, so the wave runs on
// without a step) while the new sound fades in from the very first sample.
// The change is heard at once; only the click is gone.
//
// Works on interleaved signed 16-bit stereo, one mixer buffer at a time, on
// the audio thread; `mark_change` must be called under the audio lock, so
// that the next buffer is the first one after the cut.
class TrackChangeFade {
public:
    // 5 ms at 22050 Hz: short enough that the next track starts on time,
    // long enough that the ear hears no click.
    static constexpr int FADE_FRAMES = 110;

    // The music was cut just now: the next buffer fades across the cut.
    void mark_change() { change_pending_ = true; }
    // Fades across a cut marked before this buffer, then remembers its end.
    void process(std::int16_t* samples, int frames);

private:
    static constexpr int CHANNELS = 2;
    using Tail = std::array<std::int16_t, FADE_FRAMES * CHANNELS>;
    // The last FADE_FRAMES frames played, oldest first, and those frames as
    // they were at the last cut, which the fade plays back.
    Tail tail_{};
    Tail at_cut_{};
    bool change_pending_ = false;
    int fade_done_ = FADE_FRAMES;  // frames of the running fade already played

    void fade(std::int16_t* samples, int frames);
    void remember(const std::int16_t* samples, int frames);
};
