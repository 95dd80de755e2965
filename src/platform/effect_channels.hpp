#pragma once

#include <map>
#include <string>

struct Mix_Chunk;

// The mixer's channels for short sound effects: every effect is loaded once
// under a name and then started by that name, over the music.
class EffectChannels {
public:
    virtual ~EffectChannels() = default;
    // Loads the file as the effect `name`; throws std::runtime_error naming
    // the file and the reason when it is missing, damaged, too long or cannot be decoded.
    virtual void load(const std::string& name, const std::string& path) = 0;
    // Starts the effect from its beginning on a free channel.
    virtual void play(const std::string& name) = 0;
};

// The channels backed by SDL_mixer, each at media::EFFECT_VOLUME. Without an
// open audio device nothing is decoded or played, but a missing, damaged or
// too long file is still refused.
class MixerEffectChannels final : public EffectChannels {
public:
    // Channels mixed at once: enough that a busy room's effects do not cut each other off.
    static constexpr int CHANNELS = 16;
    // The longest effect accepted; the game's own last about a second.
    static constexpr double MAX_SECONDS = 10.0;

    explicit MixerEffectChannels(bool audio_open);
    ~MixerEffectChannels() override;
    MixerEffectChannels(const MixerEffectChannels&) = delete;
    MixerEffectChannels& operator=(const MixerEffectChannels&) = delete;

    void load(const std::string& name, const std::string& path) override;
    void play(const std::string& name) override;
    // Waits until every effect playing has been heard to its end, or for at
    // most `limit_ms`: the game's last sound (the stair out of the dungeon)
    // is not cut off as the program ends.
    void let_ring_out(int limit_ms) const;

private:
    bool audio_open_;
    std::map<std::string, Mix_Chunk*> chunks_;
};
