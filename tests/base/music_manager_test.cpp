#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "harness/fakes.hpp"
#include "base/res.hpp"

namespace {

// Each case starts as the game does: nothing requested yet, music switched on.
class MusicManagerTest : public testing::Test {
protected:
    void SetUp() override {
        res::set_root("res");
        MusicManager::set_stream(&stream);
    }

    static std::string load(const std::string& track) { return "load res/sound/" + track + ".ogg"; }

    RecordingMusicStream stream;
};

TEST_F(MusicManagerTest, RequestForTheCurrentTrackKeepsItPlaying) {
    MusicManager::playmusic("levelsoundtrack");
    MusicManager::playmusic("levelsoundtrack");
    EXPECT_EQ(stream.calls, std::vector<std::string>{load("levelsoundtrack")});
    EXPECT_EQ(MusicManager::_CURRENT_SOUND, "levelsoundtrack");
}

// A track is prepared ahead only when a request for it would load it: not
// the current one, and nothing while music is switched off.
TEST_F(MusicManagerTest, OnlyATrackThatWouldLoadIsPreparedAhead) {
    MusicManager::playmusic("bosslevelsoundtrack");
    MusicManager::prepare("bosslevelsoundtrack");
    MusicManager::prepare("levelsoundtrack");
    MusicManager::set_sound(false);
    MusicManager::prepare("vaultsoundtrack");
    EXPECT_EQ(stream.calls,
              (std::vector<std::string>{load("bosslevelsoundtrack"), "prepare res/sound/levelsoundtrack.ogg", "stop"}));
}

TEST_F(MusicManagerTest, AnotherTrackReplacesThePlayingOne) {
    MusicManager::playmusic("bosslevelsoundtrack");
    MusicManager::playmusic("levelsoundtrack");
    MusicManager::playmusic("bosslevelsoundtrack");
    EXPECT_EQ(stream.calls, (std::vector<std::string>{load("bosslevelsoundtrack"), load("levelsoundtrack"),
                                                      load("bosslevelsoundtrack")}));
}

// Switched off, a request is only remembered; switching on again resumes the
// track loaded last, and the remembered name counts as current.
TEST_F(MusicManagerTest, SwitchingOnResumesTheTrackLoadedLastNotTheOneRemembered) {
    MusicManager::playmusic("bosslevelsoundtrack");
    MusicManager::set_sound(false);
    MusicManager::playmusic("levelsoundtrack");
    MusicManager::set_sound(true);
    MusicManager::playmusic("levelsoundtrack");
    MusicManager::playmusic("bosslevelsoundtrack");
    EXPECT_EQ(stream.calls,
              (std::vector<std::string>{load("bosslevelsoundtrack"), "stop", "loop", load("bosslevelsoundtrack")}));
    EXPECT_TRUE(MusicManager::sound());
}

TEST_F(MusicManagerTest, SwitchingOffTwiceOnlyStops) {
    MusicManager::playmusic("bosslevelsoundtrack");
    MusicManager::set_sound(false);
    MusicManager::set_sound(false);
    EXPECT_EQ(stream.calls, (std::vector<std::string>{load("bosslevelsoundtrack"), "stop", "stop"}));
    EXPECT_FALSE(MusicManager::sound());
}

TEST_F(MusicManagerTest, SwitchingOnWhileOnRestartsTheLoadedTrack) {
    MusicManager::playmusic("bosslevelsoundtrack");
    MusicManager::set_sound(true);
    EXPECT_EQ(stream.calls, (std::vector<std::string>{load("bosslevelsoundtrack"), "loop"}));
}

// A machine without a music stream keeps the switch and the remembered track.
TEST_F(MusicManagerTest, WithoutAStreamMusicIsSilentButRemembered) {
    MusicManager::set_stream(nullptr);
    MusicManager::playmusic("levelsoundtrack");
    MusicManager::set_sound(false);
    EXPECT_EQ(MusicManager::_CURRENT_SOUND, "levelsoundtrack");
    EXPECT_FALSE(MusicManager::sound());
    EXPECT_TRUE(stream.calls.empty());
}

}  // namespace

TEST_F(MusicManagerTest, ATrackThatStopsByItselfIsReportedOnceAndPlayGoesOn) {
    MusicManager::playmusic("levelsoundtrack");
    testing::internal::CaptureStdout();
    MusicManager::watch();
    stream.silenced = "decoding failed";
    MusicManager::watch();
    MusicManager::watch();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "Music track res/sound/levelsoundtrack.ogg stopped; playing on without music: decoding failed\n");
    // Nothing is asked of the stream: the game goes on silently.
    EXPECT_EQ(stream.calls, std::vector<std::string>{load("levelsoundtrack")});
}
