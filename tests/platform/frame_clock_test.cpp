#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "platform/frame_clock.hpp"

namespace {

// Time that moves only when the clock sleeps or the test lets work pass.
class FakeTime : public TimeSource {
public:
    double now_ms() override {
        ++reads;
        return now;
    }
    void sleep_ms(double duration) override {
        ++sleeps;
        slept += duration;
        now += duration + oversleep - std::exchange(early_once, 0.0);
    }

    double now = 1000.0;
    double oversleep = 0.0;   // how late the kernel wakes us
    double early_once = 0.0;  // how early the first sleep ends
    double slept = 0.0;
    int sleeps = 0;
    int reads = 0;
};

constexpr int FPS = 60;
constexpr double FRAME_MS = 1000.0 / FPS;

}  // namespace

TEST(FrameClock, SleepsToTheDeadlineInsteadOfSpinning) {
    struct Case {
        double work_ms;  // time the frame took before the tick
        double sleep_ms;
        int delta_t;
    };
    const Case cases[] = {
        {0.0, FRAME_MS, 16},
        {15.9, FRAME_MS - 15.9, 16},
        {16.7, 0.0, 16},
        {40.0, 0.0, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work_ms);
        FakeTime time;
        PacedFrameClock clock(time);
        time.now += c.work_ms;
        time.reads = 0;
        EXPECT_EQ(clock.tick(FPS), c.delta_t);
        EXPECT_NEAR(time.slept, c.sleep_ms, 1e-9);
        EXPECT_EQ(time.sleeps, c.sleep_ms > 0 ? 1 : 0);
        EXPECT_LE(time.reads, 2);  // one look before and one after the sleep: no polling loop
    }
}

TEST(FrameClock, CarriesTheCutOffFractionSoTimersKeepWallTime) {
    for (double work : {0.0, 15.9, 16.7, 40.0}) {
        SCOPED_TRACE(work);
        FakeTime time;
        time.oversleep = 0.08;
        const double start = time.now;
        PacedFrameClock clock(time);
        long long total = 0;
        for (int frame = 0; frame < 600; ++frame) {
            time.now += work;
            total += clock.tick(FPS);
        }
        const double wall = time.now - start;
        EXPECT_LE(std::abs(static_cast<double>(total) - wall), 1.0);
        // Paced at the cap: no frame shorter than a sixtieth of a second.
        EXPECT_GE(wall, 600 * std::max(work, FRAME_MS) - 1e-6);
    }
}

TEST(FrameClock, NoTickComesSoonerThanAFrameAfterTheLastOneEvenAfterALateWake) {
    struct Case {
        double oversleep;   // how late a busy machine wakes us
        double late_frame;  // one frame that overran its beat by this much
    };
    for (const Case c : {Case{3.0, 0.0}, Case{8.0, 0.0}, Case{0.0, 5.0}, Case{3.0, 20.0}}) {
        SCOPED_TRACE(c.oversleep);
        SCOPED_TRACE(c.late_frame);
        FakeTime time;
        time.oversleep = c.oversleep;
        const double start = time.now;
        PacedFrameClock clock(time);
        long long total = 0;
        double last_tick = time.now;
        for (int frame = 0; frame < 600; ++frame) {
            if (frame == 300) time.now += FRAME_MS + c.late_frame;
            total += clock.tick(FPS);
            EXPECT_GE(time.now - last_tick, FRAME_MS - 1e-9) << "frame " << frame;
            last_tick = time.now;
        }
        EXPECT_LE(std::abs(static_cast<double>(total) - (time.now - start)), 1.0);
    }
}

TEST(FrameClock, AnEarlyWakeSleepsAgainForTheRest) {
    FakeTime time;
    time.early_once = 5.0;
    PacedFrameClock clock(time);
    EXPECT_EQ(clock.tick(FPS), 16);
    EXPECT_NEAR(time.now, 1000.0 + FRAME_MS, 1e-9);
    EXPECT_EQ(time.sleeps, 2);
}
