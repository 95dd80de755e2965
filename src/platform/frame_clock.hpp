#pragma once

#include <cstdint>

// Paces the frame loop: `tick` waits until at least 1/fps seconds have passed
// since the previous tick and returns the whole milliseconds since then.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual int tick(int fps) = 0;
};

// Where a clock reads the time and how it waits; tests pass a fake one.
class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Milliseconds on a steady clock, with fractions.
    virtual double now_ms() = 0;
    // Blocks the thread for about this long; never spins.
    virtual void sleep_ms(double duration) = 0;
};

// The steady system clock, sleeping in the kernel.
class SystemTime final : public TimeSource {
public:
    double now_ms() override;
    void sleep_ms(double duration) override;
};

// Sleeps to the frame's deadline, a whole frame after the previous tick,
// instead of burning the CPU. Frame lengths
// are reported in whole milliseconds, and the fraction cut off is carried into
// the next frame, so the game's timers add up to wall time instead of running
// slow by the truncated part of every frame.
class PacedFrameClock final : public FrameClock {
public:
    // The first tick counts from here.
    explicit PacedFrameClock(TimeSource& time);
    int tick(int fps) override;

private:
    TimeSource& time_;
    double last_;
    double carried_ = 0.0;
};
