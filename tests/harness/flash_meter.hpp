#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/geometry.hpp"
#include "platform/picture.hpp"

// Counts flashes as the photosensitivity guidance does (WCAG 2.x, success
// criterion 2.3.1, "general flash and red flash thresholds", after the ITU-R
// BT.1702 and Harding rules): a flash is a pair of opposing changes in the
// relative luminance of an area of 10 % or more of the maximum (0.1 of 1.0)
// where the darker state is below 0.8; or a pair of opposing changes into
// and out of a saturated red (red at least 80 % of red, green and blue) where
// (R - G - B) changes by more than 20/320. More than three flashes in any one
// second fail. The guidance lets flashes smaller than a quarter of a 10 degree
// field (about 150 x 150 pixels of a 1024 x 768 screen) pass whatever their
// rate; we measure each flash over the very pixels that flash instead, so a
// tile counts as if the screen were a big one close up.
namespace flash {

// sRGB to linear light, as the guidance's relative luminance takes it.
inline double linear(std::uint8_t channel) {
    const double v = channel / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

// What an area of the screen shows in one frame: its mean relative luminance
// and its mean red, green and blue (0 to 1, as stored).
struct Sample {
    double luminance = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    bool saturated_red() const { return red + green + blue > 0 && red / (red + green + blue) >= 0.8; }
    double red_excess() const { return std::max(0.0, red - green - blue) * 320; }
};

inline Sample sample(const Picture& screen, const std::vector<std::pair<int, int>>& pixels) {
    Sample mean;
    for (const auto& [x, y] : pixels) {
        const Color c = screen.pixel(x, y);
        mean.luminance += 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
        mean.red += c.r / 255.0;
        mean.green += c.g / 255.0;
        mean.blue += c.b / 255.0;
    }
    const double n = pixels.empty() ? 1.0 : static_cast<double>(pixels.size());
    return {mean.luminance / n, mean.red / n, mean.green / n, mean.blue / n};
}

// The times (ms) at which an area's values make a transition: a change of
// at least `step` from the last extreme the other way. For luminance the
// darker end must lie below 0.8 as well.
inline std::vector<long long> transitions(const std::vector<double>& values, const std::vector<long long>& times,
                                          double step, bool luminance) {
    std::vector<long long> at;
    if (values.empty()) return at;
    double low = values[0];
    double high = values[0];
    int last = 0;  // +1 after a rise, -1 after a fall, 0 before the first
    for (std::size_t i = 1; i < values.size(); ++i) {
        const double v = values[i];
        if (last != 1) low = std::min(low, v);
        if (last != -1) high = std::max(high, v);
        if (last != 1 && v - low >= step && (!luminance || low < 0.8)) {
            at.push_back(times[i]);
            last = 1;
            high = v;
        } else if (last != -1 && high - v >= step && (!luminance || v < 0.8)) {
            at.push_back(times[i]);
            last = -1;
            low = v;
        }
    }
    return at;
}

// The most flashes any one second holds: two transitions make a flash, and
// an odd one left over counts as one more, to be strict.
inline int most_flashes_in_a_second(const std::vector<long long>& at) {
    int most = 0;
    for (std::size_t first = 0; first < at.size(); ++first) {
        std::size_t last = first;
        while (last + 1 < at.size() && at[last + 1] < at[first] + 1000) ++last;
        most = std::max(most, static_cast<int>(last - first + 2) / 2);
    }
    return most;
}

// One area watched frame by frame.
class Meter {
public:
    explicit Meter(std::vector<std::pair<int, int>> pixels) : pixels_(std::move(pixels)) {}
    void watch(const Picture& screen, long long time) {
        const Sample s = sample(screen, pixels_);
        times_.push_back(time);
        luminance_.push_back(s.luminance);
        red_.push_back(s.saturated_red() ? s.red_excess() : 0.0);
    }
    // Strong flashes: of luminance, or into and out of a saturated red.
    int most_flashes_in_a_second() const {
        return std::max(flash::most_flashes_in_a_second(transitions(luminance_, times_, 0.1, true)),
                        flash::most_flashes_in_a_second(transitions(red_, times_, 20.0, false)));
    }
    // The widest swing of luminance seen.
    double luminance_range() const {
        if (luminance_.empty()) return 0;
        const auto [low, high] = std::minmax_element(luminance_.begin(), luminance_.end());
        return *high - *low;
    }

private:
    std::vector<std::pair<int, int>> pixels_;
    std::vector<long long> times_;
    std::vector<double> luminance_;
    std::vector<double> red_;
};

}  // namespace flash
