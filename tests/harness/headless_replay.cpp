#include "harness/headless_replay.hpp"

#include "base/music_manager.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "game.hpp"
#include "harness/fakes.hpp"
#include "platform/random.hpp"
#include "render_context.hpp"
#include "replay_input.hpp"
#include "run_watch.hpp"

PlayedBack play_headless(const replay::Recording& recording) {
    RecordingMusicStream music;
    RecordingEffectChannels effects;
    MusicManager::set_stream(&music);
    SoundEffectManager::set_channels(&effects);
    Random::seed(recording.header.seed);
    PlayedBack played;
    {
        RenderContext render_context({recording.header.width, recording.header.height});
        ReplayInput input(recording, nullptr);
        ReplayClock clock(input, nullptr);
        Game game(render_context, input, clock);
        RunWatch watch;
        played = play_back(game, recording, input, watch);
    }
    MusicManager::set_stream(nullptr);
    SoundEffectManager::set_channels(nullptr);
    // The next game is sized by its own window.
    Sprite::viewport.reset();
    return played;
}
