#include "platform/frame_clock.hpp"

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

double SystemTime::now_ms() {
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since_epoch).count();
}

void SystemTime::sleep_ms(double duration) {
    if (duration <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(duration));
}

PacedFrameClock::PacedFrameClock(TimeSource& time) : time_(time), last_(time.now_ms()) {}

int PacedFrameClock::tick(int fps) {
    const double period = 1000.0 / fps;
    if (!deadline_) deadline_ = last_ + period;
    double now = time_.now_ms();
    // A sleep may wake a little early; sleeping again for the rest is still no spin.
    for (int attempt = 0; now < *deadline_ && attempt < 4; ++attempt) {
        time_.sleep_ms(*deadline_ - now);
        now = time_.now_ms();
    }
    // Deadlines keep to a fixed beat, so waking late from one sleep shortens
    // the next instead of slowing the game below 60 frames a second; a frame
    // that overran by more than a whole beat starts the beat afresh.
    *deadline_ += period;
    if (*deadline_ < now) *deadline_ = now + period;
    const double elapsed = now - last_ + carried_;
    const double whole = std::floor(elapsed);
    carried_ = elapsed - whole;
    last_ = now;
    return static_cast<int>(whole);
}
