#pragma once

#include <set>
#include <string>

#include "base/sound_effect.hpp"
#include "platform/effect_channels.hpp"

// Plays the sound effects that the sprites asked for in a frame, each at most
// once, over the music. The menu's sound switch (kept by MusicManager)
// silences effects as well as music.
class SoundEffectManager {
public:
    // The channels effects play on; without them, effects are silent.
    static void set_channels(EffectChannels* channels);
    // Loads every effect file into the channels once, at start-up; throws
    // naming the first file that cannot be loaded.
    static void load_all();
    // Starts each of a frame's effects once; nothing while the sound is off.
    static void play(const std::set<SoundEffect>& effects);
    // The effect's file below the sound directory.
    static std::string path(SoundEffect effect);

private:
    static inline EffectChannels* channels_ = nullptr;
};
