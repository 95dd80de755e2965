#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "harness/environment.hpp"
#include "harness/game_harness.hpp"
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
    // The game says it once it is sure to start (Telmarch20's failure table).
    EXPECT_EQ(output, "");
    const std::string& line = media::audio_missing_line();
    EXPECT_EQ(line.rfind("No audio device, playing without music: ", 0), 0u) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    ASSERT_TRUE(media::open_audio());
    EXPECT_EQ(media::audio_missing_line(), "");
    media::close_audio();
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

// The game's last sound is heard to its end as the program ends: the wait
// lasts as long as the effect plays, and no longer than the limit.
TEST(AudioDevice, TheLastEffectsRingOutWithinTheLimit) {
    ASSERT_TRUE(media::open_audio());
    MixerEffectChannels channels(true);
    channels.load("stairs", GameHarness::default_resource_root() + "/sound/sfx/stairs.ogg");
    struct Case {
        int limit_ms;
        Uint64 at_least_ms, at_most_ms;
        bool still_playing;
    };
    // The stair's effect lasts 0.8 s.
    for (const Case c : {Case{2000, 600, 1500, false}, Case{100, 80, 400, true}}) {
        SCOPED_TRACE(c.limit_ms);
        channels.play("stairs");
        const Uint64 start = SDL_GetTicks64();
        channels.let_ring_out(c.limit_ms);
        const Uint64 waited = SDL_GetTicks64() - start;
        EXPECT_GE(waited, c.at_least_ms);
        EXPECT_LE(waited, c.at_most_ms);
        EXPECT_EQ(Mix_Playing(-1) > 0, c.still_playing);
        Mix_HaltChannel(-1);
    }
    // Nothing playing: no wait at all.
    const Uint64 start = SDL_GetTicks64();
    channels.let_ring_out(2000);
    EXPECT_LT(SDL_GetTicks64() - start, 50u);
}
