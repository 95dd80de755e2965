#include "platform/effect_channels.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

#include "platform/media.hpp"

MixerEffectChannels::MixerEffectChannels(bool audio_open) : audio_open_(audio_open) {
    if (!audio_open_) return;
    Mix_AllocateChannels(CHANNELS);
    Mix_Volume(-1, media::MIX_VOLUME);
}

MixerEffectChannels::~MixerEffectChannels() {
    if (!audio_open_) return;
    Mix_HaltChannel(-1);
    for (const auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
}

void MixerEffectChannels::load(const std::string& name, const std::string& path) {
    if (!audio_open_) {
        // Nothing to decode into, but the installation must still be whole.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (file == nullptr) throw std::runtime_error("Cannot load sound effect " + path + ": " + SDL_GetError());
        SDL_RWclose(file);
        return;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) throw std::runtime_error("Cannot load sound effect " + path + ": " + Mix_GetError());
    if (const auto old = chunks_.find(name); old != chunks_.end()) Mix_FreeChunk(old->second);
    chunks_[name] = chunk;
}

void MixerEffectChannels::play(const std::string& name) {
    const auto found = chunks_.find(name);
    if (!audio_open_ || found == chunks_.end()) return;
    // With every channel busy the effect is dropped: the ones already sounding finish.
    Mix_PlayChannel(-1, found->second, 0);
}
