/*
 * Replays a recorded run in a live game and boils the outcome down to one status and one line. The
 * speed, the load and the first frame's length are set before the first step; then the loop steps
 * the game and compares its state hash wherever the recording holds a check, and the first
 * mismatch ends the replay. Once the loop stops, the way the run ended and its final state are
 * held to the recording too.
 */
#include "replay_check.hpp"

#include "build_info.hpp"
#include "game.hpp"
#include "state_hash.hpp"

PlayedBack play_back(Game& game, const replay::Recording& recording, const ReplayInput& input, RunWatch& watch,
                     const std::function<void()>& each_frame) {
    // The recording holds the wall clock's lengths; the game played its share of them.
    game.speed = GameSpeed(recording.header.speed);
    game.load();
    // The game's own first frame counts 0; a run recorded by the test
    // harness, which chooses every length, may begin with another.
    if (!recording.frames.empty()) game.set_frame_length(recording.frames.front().delta_t);
    std::size_t matched = 0;
    // Captures by reference, so the play time and `matched` are those of the moment of the call. A
    // `matched` of 0 means no check has passed yet, since frames count from 1 here.
    const auto differs = [&](std::size_t frame, const std::string& what, const std::string& how) {
        std::string line = "Replay differs at frame " + std::to_string(frame) + " of " +
                           std::to_string(recording.frames.size()) + " (game time " +
                           RunWatch::time_text(watch.play_ms(), 3) + "): " + what;
        if (matched > 0) line += "; it last matched at frame " + std::to_string(matched);
        if (recording.header.game_version != build_info::VERSION) {
            line += "; recorded by version " + recording.header.game_version;
        }
        return PlayedBack{1, line, how};
    };
    while (game.running && !input.finished()) {
        // Read before the step, so the watch gets the length this frame began with even if the
        // step sets another.
        const int delta_t = game.context.delta_t;
        game.step();
        watch.observe(game, delta_t);
        if (each_frame) each_frame();
        const std::size_t frame = input.played();
        const auto& check = recording.frames[frame - 1].check;
        if (check && *check != state_hash(game)) {
            return differs(frame, "the game is not where the recording was", RunWatch::ending(game));
        }
        if (check) matched = frame;
    }
    // Has to come before the comparisons below: a run the viewer cut off would otherwise be
    // reported as differing.
    if (input.stopped_by_viewer()) return {0, watch.summary("by the viewer"), "by the viewer"};
    const std::string how = RunWatch::ending(game);
    const std::size_t played = input.played();
    const std::size_t total = recording.frames.size();
    if (played < total) return differs(played, "the game ended " + how + ", the recording goes on", how);
    if (game.running) return differs(total, "the recording ended " + recording.ending.how + ", the game goes on", how);
    if (how != recording.ending.how) {
        return differs(total, "the game ended " + how + ", the recording " + recording.ending.how, how);
    }
    if (state_hash(game) != recording.ending.state) {
        return differs(total, "at the end the game is not where the recording was", how);
    }
    return {0, watch.summary(how), how};
}
