/*
 * Checks the loading and starting of sound effects against channels that only record what they are
 * asked to do. The channels in use and the sound switch outlive a single test, so the fixture
 * installs its own channels and switches the sound on before each one, and undoes both afterwards.
 * The tests then read the records to see what was loaded or started.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/music_manager.hpp"
#include "base/sound_effect_manager.hpp"
#include "harness/fakes.hpp"
#include "base/res.hpp"

namespace {

// Each case starts as the game does: the sound switched on, effects on fake channels.
class SoundEffectManagerTest : public testing::Test {
protected:
    void SetUp() override {
        res::set_root("res");
        MusicManager::set_sound(true);
        SoundEffectManager::set_channels(&channels);
    }
    void TearDown() override {
        // The channels are a member of the fixture and end with it, so the manager has to let go
        // of the pointer first.
        SoundEffectManager::set_channels(nullptr);
        MusicManager::set_sound(true);
    }

    RecordingEffectChannels channels;
};

TEST_F(SoundEffectManagerTest, LoadsEveryEffectOnceFromItsOwnFile) {
    SoundEffectManager::load_all();
    ASSERT_EQ(channels.loaded.size(), ALL_SOUND_EFFECTS.size());
    std::set<std::string> names;
    for (const auto& [name, path] : channels.loaded) {
        names.insert(name);
        EXPECT_EQ(path, "res/sound/sfx/" + name + ".ogg");
    }
    EXPECT_EQ(names.size(), ALL_SOUND_EFFECTS.size()) << "two effects share a file";
    EXPECT_TRUE(names.contains("sword_swing"));
    EXPECT_TRUE(names.contains("menu_choose"));
}

TEST_F(SoundEffectManagerTest, StartsEachEffectOfTheFrame) {
    SoundEffectManager::play({SoundEffect::EXPLOSION, SoundEffect::HURT});
    const std::vector<std::string> names = channels.started_in(0);
    // Compared as a set, so the order of starting does not matter; the count below catches an
    // effect started twice, which the set would hide.
    const std::set<std::string> started(names.begin(), names.end());
    EXPECT_EQ(started, (std::set<std::string>{"explosion", "hurt"}));
    EXPECT_EQ(channels.started.size(), 2u);
}

// The menu's sound switch is one switch for music and effects.
TEST_F(SoundEffectManagerTest, TheSoundSwitchSilencesEffects) {
    MusicManager::set_sound(false);
    SoundEffectManager::play({SoundEffect::EXPLOSION});
    EXPECT_TRUE(channels.started.empty());
    MusicManager::set_sound(true);
    SoundEffectManager::play({SoundEffect::MENU_CHOOSE});
    // The explosion asked for during the silence does not turn up here: it was dropped, not put
    // off.
    EXPECT_EQ(channels.started_in(0), std::vector<std::string>{"menu_choose"});
}

// A machine without sound has no channels: effects are silent and nothing is loaded.
TEST_F(SoundEffectManagerTest, WithoutChannelsEffectsAreSilent) {
    SoundEffectManager::set_channels(nullptr);
    SoundEffectManager::load_all();
    SoundEffectManager::play({SoundEffect::HIT});
    // The fixture's channels are no longer installed, so their empty records show that nothing
    // reached them.
    EXPECT_TRUE(channels.loaded.empty());
    EXPECT_TRUE(channels.started.empty());
}

}  // namespace
