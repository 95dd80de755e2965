#include "platform/effect_channels.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <stdexcept>

#include "platform/file_check.hpp"
#include "platform/media.hpp"

MixerEffectChannels::MixerEffectChannels(bool audio_open) : audio_open_(audio_open) {
    if (!audio_open_) return;
    Mix_AllocateChannels(CHANNELS);
    Mix_Volume(-1, media::EFFECT_VOLUME);
}

MixerEffectChannels::~MixerEffectChannels() {
    if (!audio_open_) return;
    Mix_HaltChannel(-1);
    for (const auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
}

void MixerEffectChannels::load(const std::string& name, const std::string& path) {
    // Effects are decoded whole: one that plays for hours would take
    // gigabytes, so its length is read from its pages first.
    const std::string what = "Cannot load sound effect";
    const std::string bytes = file_check::read_file(path, what);
    const double seconds = file_check::ogg_seconds(bytes, path, what);
    if (seconds > MAX_SECONDS) {
        throw file_check::Refused(what, path,
                                  "it plays for " + std::to_string(static_cast<long long>(seconds)) +
                                      " s; an effect may last at most " +
                                      std::to_string(static_cast<int>(MAX_SECONDS)) + " s");
    }
    // Without an audio device nothing is decoded, but the installation must still be whole.
    if (!audio_open_) return;
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        throw file_check::Refused(what, path, Mix_GetError());
    }
    if (const auto old = chunks_.find(name); old != chunks_.end()) Mix_FreeChunk(old->second);
    chunks_[name] = chunk;
}

void MixerEffectChannels::play(const std::string& name) {
    const auto found = chunks_.find(name);
    if (!audio_open_ || found == chunks_.end()) return;
    // With every channel busy the effect is dropped: the ones already sounding finish.
    Mix_PlayChannel(-1, found->second, 0);
}

void MixerEffectChannels::let_ring_out(int limit_ms) const {
    if (!audio_open_) return;
    const Uint64 until = SDL_GetTicks64() + static_cast<Uint64>(limit_ms);
    while (Mix_Playing(-1) > 0 && SDL_GetTicks64() < until) SDL_Delay(10);
}
