/*
 * Drives the level editor frame by frame for tests. The constructor installs recording sound fakes
 * in the global managers, builds the window and edit mode, then draws a first frame; the
 * destructor takes the fakes out again. Events go into the scripted inputs before each update, and
 * a poll empties them.
 */
#include "harness/editor_harness.hpp"

#include <chrono>
#include <thread>

#include "base/music_manager.hpp"
#include "base/res.hpp"
#include "base/sound_effect_manager.hpp"
#include "base/sprite.hpp"
#include "harness/game_harness.hpp"

EditorHarness::EditorHarness(const std::string& dir, std::pair<int, int> size) {
    res::set_root(GameHarness::default_resource_root());
    // Read before the edit mode exists, so the destructor can put this value back.
    dungeon_dir_before_ = res::DUNGEON_DIR;
    MusicManager::set_stream(&music);
    SoundEffectManager::set_channels(&effects);
    render_context = std::make_unique<RenderContext>(size);
    mode_ = std::make_unique<EditMode>(*render_context, edit_input, game_input, clock, dir);
    step();
}

EditorHarness::~EditorHarness() {
    // The mode goes first, while the window, inputs and sound fakes it was built on still exist.
    mode_.reset();
    res::DUNGEON_DIR = dungeon_dir_before_;
    MusicManager::set_stream(nullptr);
    SoundEffectManager::set_channels(nullptr);
    Sprite::viewport.reset();
}

void EditorHarness::step(std::vector<EditEvent> events) {
    edit_input.events = std::move(events);
    mode_->update();
    mode_->render();
}

void EditorHarness::play(std::vector<RawEvent> events, std::set<KeyboardKey> held, int delta_t) {
    game_input.events = std::move(events);
    game_input.held = std::move(held);
    ++effects.frame;
    if (Game* game = mode_->game()) game->set_frame_length(delta_t);
    mode_->update();
    // The update can end play, and then this frame draws nothing.
    if (mode_->playing()) mode_->render();
}

void EditorHarness::wait_for_check() {
    // Gives up silently after 6000 frames, at least six seconds with the sleeps, so a caller may
    // return with the check still running.
    for (int i = 0; i < 6000 && mode_->checking(); ++i) {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::pair<int, int> EditorHarness::tile_point(int x, int y) const {
    const Rect tile = mode_->view().layout().tile_rect(x, y);
    const Rect& area = render_context->picture_area;
    return {area.x + tile.x + tile.w / 2, area.y + tile.y + tile.h / 2};
}

void EditorHarness::click(int x, int y, int button) {
    const auto [px, py] = tile_point(x, y);
    step({EditEvent::mouse(EditEvent::Kind::MouseDown, px, py, button),
          EditEvent::mouse(EditEvent::Kind::MouseUp, px, py, button)});
}
