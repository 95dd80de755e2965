#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

// Puts every mutable class-wide value of the game (listed in src/README.md)
// back to what a fresh run has after each test, and closes the audio device
// and puts back the environment the test program set for SDL,
// so tests pass in any order in one process. Tests change these values
// freely and never restore them.
class ClassWideState : public testing::EmptyTestEventListener {
public:
    ClassWideState();
    void OnTestEnd(const testing::TestInfo&) override;

private:
    void restore() const;

    int tile_size_;
    int sidebar_width_;
    double scaling_;
    int drop_heart_chance_;
    int heal_;
    // The test program's choice of present path (see test_main.cpp).
    std::optional<std::string> framebuffer_acceleration_;
};
