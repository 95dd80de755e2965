#include "platform/frame_clock.hpp"

#include <chrono>
#include <cmath>
#include <thread>

double SystemTime::now_ms() {
    const auto since_epoch = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double, std::milli>(since_epoch).count();
}

void SystemTime::sleep_ms(double duration) {
#ifdef __EMSCRIPTEN__
    // A web page's thread never sleeps (it would spin): the browser calls each
    // frame at the display's refresh, and that paces the game there.
    (void)duration;
#else
    if (duration <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(duration));
#endif
}

PacedFrameClock::PacedFrameClock(TimeSource& time) : time_(time), last_(time.now_ms()) {}

int PacedFrameClock::tick(int fps) {
    // Never sooner than a whole frame after the previous tick, even after a
    // late one: catching up on a fixed beat would run the game faster than
    // 60 frames a second in bursts. The carried fraction keeps the sum of
    // frame lengths on wall time all the same.
    const double deadline = last_ + 1000.0 / fps;
    double now = time_.now_ms();
    // A sleep may wake a little early; sleeping again for the rest is still no spin.
    for (int attempt = 0; now < deadline && attempt < 4; ++attempt) {
        time_.sleep_ms(deadline - now);
        now = time_.now_ms();
    }
    const double elapsed = now - last_ + carried_;
    const double whole = std::floor(elapsed);
    carried_ = elapsed - whole;
    last_ = now;
    return static_cast<int>(whole);
}
