#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "edit_mode.hpp"
#include "harness/fakes.hpp"
#include "platform/edit_input.hpp"
#include "render_context.hpp"

// The editor's events as a test scripts them.
class ScriptedEditInput : public EditInput {
public:
    std::vector<EditEvent> poll() override { return std::exchange(events, {}); }
    std::vector<EditEvent> events;
};

// Runs `telmarch --edit DIR` frame by frame in an offscreen window: each
// step feeds the editor's events (or, while playing from here, the game's)
// and draws one frame.
class EditorHarness {
public:
    explicit EditorHarness(const std::string& dir, std::pair<int, int> size = {800, 450});
    ~EditorHarness();

    // One frame of the editor with these events.
    void step(std::vector<EditEvent> events = {});
    // One frame of play from here with these game events and held keys, `delta_t` ms long.
    void play(std::vector<RawEvent> events = {}, std::set<KeyboardKey> held = {}, int delta_t = 16);
    // Frames until the level rules have had their say on the last edit.
    void wait_for_check();
    // The window's pixel at the middle of a room tile, for the mouse.
    std::pair<int, int> tile_point(int x, int y) const;
    // A click (left: 1, right: 3) on a tile, in one frame.
    void click(int x, int y, int button = 1);

    EditMode& mode() { return *mode_; }
    editor::Editor& editor() { return mode_->editor(); }

    ScriptedEditInput edit_input;
    ScriptedInput game_input;
    FixedClock clock;
    RecordingMusicStream music;
    RecordingEffectChannels effects;
    std::unique_ptr<RenderContext> render_context;

private:
    std::unique_ptr<EditMode> mode_;
    std::string dungeon_dir_before_;
};
