#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor.hpp"
#include "editor/view.hpp"
#include "game.hpp"
#include "platform/edit_input.hpp"
#include "platform/frame_clock.hpp"
#include "platform/input_backend.hpp"
#include "render_context.hpp"

// `telmarch --edit DIR`: the dungeon editor in the game's window, frame by
// frame, and play from here with the real game (F5), back to the editor
// as it was with Escape.
class EditMode {
public:
    EditMode(RenderContext& render_context, EditInput& edit_input, InputBackend& game_input, FrameClock& clock,
             const std::string& dir);
    ~EditMode();

    // One frame of the editor, or of play from here.
    void step();
    // Input, edits and the check, without drawing (the harness draws with step).
    void update();
    void render();

    bool running = true;
    bool playing() const { return game_ != nullptr; }
    Game* game() { return game_.get(); }
    editor::Editor& editor() { return *editor_; }
    editor::View& view() { return view_; }
    // Whether the level rules are still looking at the last edit.
    bool checking() const { return check_.valid() || editor_->needs_check; }
    // The game's speed for play from here, as the command line chose it.
    GameSpeed speed;
    bool help = false;
    // What the editor asks before it goes on (unsaved changes, a recovery copy); empty when nothing.
    std::vector<std::string> dialog;
    // The installed room backgrounds and tracks, by name.
    std::vector<std::string> backgrounds;
    std::vector<std::string> tracks;

    // Starts the real game in the current room, the player on the cursor's tile.
    bool play_from_here();

private:
    enum class Asking { Nothing, Quit, Recovery };
    Asking asking_ = Asking::Nothing;
    RenderContext& render_context_;
    EditInput& edit_input_;
    InputBackend& game_input_;
    FrameClock& clock_;
    std::unique_ptr<editor::Editor> editor_;
    editor::View view_;
    std::unique_ptr<Game> game_;
    std::string play_dir_;
    std::string level_dir_before_;
    std::string dungeon_dir_before_;
    // The level rules run beside the frames on a copy of the dungeon: a
    // large floor takes longer than a frame.
    std::future<editor::Editor::Checked> check_;
    void follow_check();
    bool painting_ = false;
    int paint_button_ = 0;
    // The tile a stroke last painted: a drag within one tile paints it once.
    std::pair<int, int> painted_{-1, -1};

    void handle(const EditEvent& event);
    void key(const EditEvent& event);
    void mouse(const EditEvent& event);
    void paint(int x, int y, int button);
    void end_play();
    void cycle(std::vector<std::string>& names, int by, bool background);
    void try_to_leave();
};

// Runs the editor in the window until it is left; returns the exit status.
// Play from here takes the player's options (the game's speed) from `options`.
int run_editor(RenderContext& render_context, InputBackend& game_input, FrameClock& clock, const std::string& dir,
               const Game& options);
