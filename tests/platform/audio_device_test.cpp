#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL_mixer.h>

#include "harness/environment.hpp"
#include "platform/effect_channels.hpp"
#include "platform/media.hpp"

// A machine without sound plays silently and says so in one line.
TEST(AudioDevice, MissingDeviceIsReportedInOneLineAndNotFatal) {
    set_environment("SDL_AUDIODRIVER", "no-such-driver");
    testing::internal::CaptureStdout();
    const bool opened = media::open_audio();
    const std::string output = testing::internal::GetCapturedStdout();
    set_environment("SDL_AUDIODRIVER", "dummy");
    EXPECT_FALSE(opened);
    EXPECT_EQ(output.rfind("No audio device", 0), 0u);
    EXPECT_EQ(output.find('\n'), output.size() - 1);
}

// The music plays under full scale and under the effects, so every effect
// stands over it and the music with a few effects over it does not clip.
TEST(AudioDevice, MusicPlaysUnderTheEffectChannels) {
    ASSERT_TRUE(media::open_audio());
    MixerEffectChannels channels(true);
    EXPECT_LT(media::MUSIC_VOLUME, media::EFFECT_VOLUME);
    EXPECT_LE(media::EFFECT_VOLUME, MIX_MAX_VOLUME);
    EXPECT_EQ(Mix_VolumeMusic(-1), media::MUSIC_VOLUME);
    for (int channel = 0; channel < MixerEffectChannels::CHANNELS; ++channel) {
        EXPECT_EQ(Mix_Volume(channel, -1), media::EFFECT_VOLUME) << "channel " << channel;
    }
}
