/*
 * Maps each effect to a name and a file and hands these to the channels, which must be set before
 * loading or playing does anything.
 */
#include "base/sound_effect_manager.hpp"

#include "base/music_manager.hpp"
#include "base/res.hpp"

void SoundEffectManager::set_channels(EffectChannels* channels) { channels_ = channels; }

std::string SoundEffectManager::path(SoundEffect effect) {
    return res::SOUND_DIR + "sfx/" + std::string(sound_effect_name(effect)) + ".ogg";
}

void SoundEffectManager::load_all() {
    if (channels_ == nullptr) return;
    // Paths start from res::SOUND_DIR, so the resource root must be set earlier.
    for (SoundEffect effect : ALL_SOUND_EFFECTS) channels_->load(std::string(sound_effect_name(effect)), path(effect));
}

void SoundEffectManager::play(const std::set<SoundEffect>& effects) {
    if (channels_ == nullptr || !MusicManager::sound()) return;
    for (SoundEffect effect : effects) channels_->play(std::string(sound_effect_name(effect)));
}
