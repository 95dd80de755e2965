#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game.hpp"
#include "harness/fakes.hpp"
#include "render_context.hpp"
#include "replay_file.hpp"

class Player;

// Plays real scenes frame by frame: each step feeds chosen events, held keys
// and a chosen delta_t into the game, then updates and draws one frame.
class GameHarness {
public:
    // Points the game at `resource_root` (the built resource tree by default)
    // and opens an offscreen window of `size`, or shows the game in `window`.
    explicit GameHarness(const std::string& resource_root = default_resource_root(),
                         std::pair<int, int> size = {800, 450}, std::unique_ptr<Window> window = nullptr);
    ~GameHarness();

    static std::string default_resource_root();

    // Loads the world and makes the main menu current, as at start-up.
    void load();
    // One whole frame with the given delta_t.
    void step(std::vector<RawEvent> events = {}, std::set<KeyboardKey> held = {}, int delta_t = 16);
    // Several frames with the same held keys and no events.
    void hold(std::set<KeyboardKey> held, int frames, int delta_t = 16);
    // The user drags the window to this size: the window has it, then says
    // so, in one frame.
    void user_resizes(int width, int height) {
        render_context->window().request_size(width, height);
        step({RawEvent::resized(width, height)});
    }
    // Frames with nothing reported, long enough for the window to come to rest.
    void settle() { hold({}, RenderContext::REST_FRAMES + 1); }
    // Switches straight to a floor, as a stair or the menu would. No input
    // does that: a run being recorded cannot replay after it.
    void enter_floor(const std::string& name);

    // Writes every frame stepped from here on as `telmarch --replay` plays
    // it, from the main menu: call it after `load` and before the first
    // step. `seed` is the one Random was seeded with before the harness
    // was made. The game's state is checked every second of frames.
    void record_to(std::ostream& out, std::uint64_t seed);
    // The recording's last line, once the game has ended (or the run stops).
    void end_recording();
    bool recording() const { return writer_ != nullptr; }

    Game& game() { return *game_; }
    Context& context() { return game_->context; }
    Sprites& sprites() { return *game_->current_room->sprites; }
    // The current room's player (the first, if a room holds more).
    std::shared_ptr<Player> player();
    // Where the current room's enemies stand, in list order.
    std::vector<Position> enemy_positions();

    ScriptedInput input;
    FixedClock clock;
    RecordingMusicStream music;
    // The effects; their frame is the number of the frame being stepped, counting from 1.
    RecordingEffectChannels effects;
    std::unique_ptr<RenderContext> render_context;

private:
    std::unique_ptr<Game> game_;
    std::unique_ptr<replay::Writer> writer_;
    long long recorded_ms_ = 0;
};
