/*
 * Blends the end of the old sound, mirrored in time, over the start of the new one. Each buffer
 * goes through process, which fades first and remembers afterwards, so tail_ holds what was really
 * heard, faded samples included. A fade longer than one buffer carries on in the next through
 * fade_done_.
 */
#include "platform/track_fade.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr double PI = 3.14159265358979323846;
}  // namespace

// fade_done_ starts at its end value, so nothing fades until a change is marked.
TrackChangeFade::TrackChangeFade(int channels, int frequency)
    : channels_(std::max(channels, 1)),
      fade_frames_(std::max(frequency * FADE_MILLISECONDS / 1000, 1)),
      tail_(static_cast<std::size_t>(fade_frames_ * channels_), 0),
      at_cut_(tail_.size(), 0),
      fade_done_(fade_frames_) {}

void TrackChangeFade::process(std::int16_t* samples, int frames) {
    if (change_pending_.exchange(false)) {
        fade_done_ = 0;
        // A copy, because remember overwrites tail_ while the fade may still run.
        at_cut_ = tail_;
    }
    fade(samples, frames);
    remember(samples, frames);
}

void TrackChangeFade::fade(std::int16_t* samples, int frames) {
    const int count = std::min(frames, fade_frames_ - fade_done_);
    for (int i = 0; i < count; ++i) {
        const int step = fade_done_ + i;
        // A raised-cosine weight from 1 to 0: no corner where the fade starts or ends.
        const double old_weight = 0.5 * (1.0 + std::cos(PI * (step + 1) / static_cast<double>(fade_frames_ + 1)));
        // With 110 frames, step 0 reads frame 109, the newest, and step 109 reads frame 0.
        const int mirrored = fade_frames_ - 1 - step;
        for (int c = 0; c < channels_; ++c) {
            const double before = at_cut_[static_cast<std::size_t>(mirrored * channels_ + c)];
            std::int16_t& now = samples[i * channels_ + c];
            const double mixed = old_weight * before + (1.0 - old_weight) * now;
            now = static_cast<std::int16_t>(std::clamp(std::lround(mixed), -32768L, 32767L));
        }
    }
    fade_done_ += count;
}

void TrackChangeFade::remember(const std::int16_t* samples, int frames) {
    const int kept = std::min(frames, fade_frames_);
    const int moved = fade_frames_ - kept;
    // With 110 frames kept, a 64-frame buffer moves the newest 46 forward and fills in behind
    // them.
    std::copy(tail_.begin() + kept * channels_, tail_.end(), tail_.begin());
    std::copy(samples + (frames - kept) * channels_, samples + frames * channels_, tail_.begin() + moved * channels_);
}
