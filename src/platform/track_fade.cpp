#include "platform/track_fade.hpp"

#include <algorithm>
#include <cmath>

namespace {
constexpr double PI = 3.14159265358979323846;
}  // namespace

void TrackChangeFade::process(std::int16_t* samples, int frames) {
    if (change_pending_) {
        change_pending_ = false;
        fade_done_ = 0;
        at_cut_ = tail_;
    }
    fade(samples, frames);
    remember(samples, frames);
}

void TrackChangeFade::fade(std::int16_t* samples, int frames) {
    const int count = std::min(frames, FADE_FRAMES - fade_done_);
    for (int i = 0; i < count; ++i) {
        const int step = fade_done_ + i;
        // A raised-cosine weight from 1 to 0: no corner where the fade starts or ends.
        const double old_weight =
            0.5 * (1.0 + std::cos(PI * (step + 1) / static_cast<double>(FADE_FRAMES + 1)));
        const int mirrored = FADE_FRAMES - 1 - step;
        for (int c = 0; c < CHANNELS; ++c) {
            const double before = at_cut_[static_cast<std::size_t>(mirrored * CHANNELS + c)];
            std::int16_t& now = samples[i * CHANNELS + c];
            const double mixed = old_weight * before + (1.0 - old_weight) * now;
            now = static_cast<std::int16_t>(std::clamp(std::lround(mixed), -32768L, 32767L));
        }
    }
    fade_done_ += count;
}

void TrackChangeFade::remember(const std::int16_t* samples, int frames) {
    const int kept = std::min(frames, FADE_FRAMES);
    const int moved = FADE_FRAMES - kept;
    std::copy(tail_.begin() + kept * CHANNELS, tail_.end(), tail_.begin());
    std::copy(samples + (frames - kept) * CHANNELS, samples + frames * CHANNELS,
              tail_.begin() + moved * CHANNELS);
}
