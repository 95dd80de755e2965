#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window.hpp"

// A machine without sound plays silently and says so in one line.
TEST(AudioDevice, MissingDeviceIsReportedInOneLineAndNotFatal) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStdout();
    const bool opened = media::open_audio();
    const std::string output = testing::internal::GetCapturedStdout();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.rfind("No audio device", 0), 0u);
    EXPECT_EQ(output.find('\n'), output.size() - 1);
}
