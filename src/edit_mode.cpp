/*
 * Runs the dungeon editor frame by frame and, from inside it, the real game on a copy of the rooms
 * being edited. While `game_` is set, step, update and render hand the frame to it; otherwise
 * input events become edits on `editor_`, which `view_` draws. Where threads are available the
 * level rules run beside the frames, and their result is fetched in a later one. Play redirects
 * the global res::LEVEL_DIR, so once play_from_here has made the game, end_play has to run before
 * the editor goes on.
 */
#include "edit_mode.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include "base/res.hpp"
#include "base/sprite.hpp"
#include "sprites/player.hpp"

namespace fs = std::filesystem;

namespace {

// The names of the files in `folder` with this beginning and end, without them.
void names_in(const std::string& folder, const std::string& begin, const std::string& end,
              std::vector<std::string>& names) {
    std::error_code error;
    // With an error code a missing folder yields no entries instead of throwing, so a dungeon
    // without pictures or tracks of its own adds nothing.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string file = entry.path().filename().string();
        // For "room_" and ".png", "room_cave.png" has 13 characters, more than the 9 of both ends,
        // and the name is the 4 from position 5: "cave". "room_.png" has just 9 and is passed
        // over, as its name would be empty.
        if (file.size() > begin.size() + end.size() && file.rfind(begin, 0) == 0 &&
            file.compare(file.size() - end.size(), end.size(), end) == 0) {
            const std::string name = file.substr(begin.size(), file.size() - begin.size() - end.size());
            // `names` may already hold the installed ones from an earlier call; a dungeon's file
            // of the same name must not show up twice when cycling.
            if (editor::is_safe_name(name) && std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
}

}  // namespace

EditMode::EditMode(RenderContext& render_context, EditInput& edit_input, InputBackend& game_input, FrameClock& clock,
                   const std::string& dir)
    : render_context_(render_context), edit_input_(edit_input), game_input_(game_input), clock_(clock) {
    std::error_code error;
    // A folder that does not exist yet is made first, so that opening it, looking for tracks and
    // trying to write there all work on a real folder.
    fs::create_directories(dir, error);
    // The dungeon's own backgrounds and tracks (DIR/img/room, DIR/sound) are drawn and played too.
    res::DUNGEON_DIR = dir + "/";
    editor_ = std::make_unique<editor::Editor>(editor::Dungeon::open(dir));
    names_in(res::IMG_DIR + "room", "room_", ".png", backgrounds);
    names_in(dir + "/img/room", "room_", ".png", backgrounds);
    names_in(res::SOUND_DIR, "", ".ogg", tracks);
    names_in(dir + "/sound", "", ".ogg", tracks);
    // Said before the first edit, and until a save succeeds: no edit is made in the belief it can be kept.
    if (const auto why = editor_->dungeon.unwritable()) {
        editor_->warning = *why;
    } else if (!editor_->dungeon.left_alone.empty()) {
        editor_->message = "folder '" + editor_->dungeon.left_alone.front() +
                           "' is left as it is: a floor's name is letters, digits, _ and - only";
    }
    if (fs::exists(editor_->dungeon.recovery_path(), error)) {
        asking_ = Asking::Recovery;
        dialog = {"A recovery copy of unsaved edits to this dungeon was found.", "R: restore it   D: discard it"};
    }
}

// Play still running is ended here so that its temporary folder is removed and the global resource
// folders are put back. A check still running is waited for and its result dropped.
EditMode::~EditMode() {
    if (game_) end_play();
    if (check_.valid()) check_.wait();
}

void EditMode::step() {
    if (game_) {
        // Play from here is the game's own frame, its clock and speed included.
        game_->step();
        if (!game_->running) end_play();
        return;
    }
    update();
    render();
    clock_.tick(Game::FRAMES_PER_SECOND);
}

void EditMode::update() {
    if (game_) {
        game_->update();
        if (!game_->running) end_play();
        return;
    }
    // As the game does: the window's last size of the frame counts, once it has been still a moment.
    std::vector<std::pair<int, int>> sizes;
    bool window_changed = false;
    for (const EditEvent& event : edit_input_.poll()) {
        if (event.kind == EditEvent::Kind::Resized) sizes.push_back({event.width, event.height});
        window_changed =
            window_changed || event.kind == EditEvent::Kind::Resized || event.kind == EditEvent::Kind::WindowChanged;
        handle(event);
        if (game_ || !running) return;
    }
    render_context_.take_sizes(sizes);
    if (window_changed) render_context_.follow_window();
    follow_check();
}

// No threads in a browser's page, nor in a Windows build whose compiler has none.
#if defined(__EMSCRIPTEN__) || (defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS))
void EditMode::follow_check() {
    // The check runs inside the frame here, so a large floor holds the frame up. `check_` is never
    // valid in this build, and checking() depends on needs_check alone.
    if (editor_->needs_check) editor_->check();
}
#else
void EditMode::follow_check() {
    using namespace std::chrono_literals;
    // Waiting for zero seconds only asks whether the thread is done and does not hold up the
    // frame. get() leaves `check_` invalid again, which is what lets the next check start.
    if (check_.valid() && check_.wait_for(0s) == std::future_status::ready) {
        editor_->take_problems(check_.get());
        ++editor_->revision;
    }
    // One check runs at a time. An edit made during it leaves needs_check set, and the next check
    // starts once this one has been collected. The flag is cleared before the start, so it stands
    // only for edits newer than the copy handed over.
    if (!editor_->needs_check || check_.valid()) return;
    editor_->needs_check = false;
    auto stale = editor_->stale_floors();
    if (stale.empty()) return;
    // The thread has its own copy of the rooms; nothing it reads changes under it.
    check_ = std::async(std::launch::async, [dungeon = editor_->dungeon, stale = std::move(stale)] {
        editor::Editor::Checked checked;
        // `seen` goes back with the problems, so that take_problems is told which state of the
        // floor they were found in.
        for (const auto& [floor, seen] : stale) checked[floor] = {seen, editor::Editor::check_floor(dungeon, floor)};
        return checked;
    });
}
#endif

void EditMode::render() {
    if (game_) {
        game_->render();
        render_context_.present(game_->changed_areas());
        game_->use_idle_time();
        return;
    }
    view_.draw(render_context_.screen, *editor_, help, dialog, checking());
    render_context_.present();
}

void EditMode::handle(const EditEvent& event) {
    switch (event.kind) {
        case EditEvent::Kind::Close: try_to_leave(); break;
        case EditEvent::Kind::Key: key(event); break;
        case EditEvent::Kind::MouseDown:
        case EditEvent::Kind::MouseUp:
        case EditEvent::Kind::MouseMove: mouse(event); break;
        default: break;
    }
}

// With nothing unsaved the recovery copy has no use, and left behind it would bring up the
// question at the next start. Otherwise `running` stays true and key() acts on the answer.
void EditMode::try_to_leave() {
    if (!editor_->dungeon.has_changes()) {
        editor_->dungeon.remove_recovery();
        running = false;
        return;
    }
    asking_ = Asking::Quit;
    dialog = {"There are unsaved changes.", "S: save them and leave   D: leave without them   Escape: go on editing"};
}

void EditMode::key(const EditEvent& e) {
    editor::Editor& ed = *editor_;
    // The questions come before all other keys, so no edit can be typed behind an open dialog.
    // Here only R and D answer; Escape does not put the question off.
    if (asking_ == Asking::Recovery) {
        if (e.key == EditKey::R) {
            ed.message = ed.dungeon.restore_recovery() ? "the unsaved edits are back" : "the recovery copy is damaged";
            ed.needs_check = true;
            ++ed.revision;
        } else if (e.key == EditKey::D) {
            ed.dungeon.remove_recovery();
        } else {
            return;
        }
        asking_ = Asking::Nothing;
        dialog.clear();
        return;
    }
    // A failed save keeps the editor open: the dialog closes, the first problem becomes the
    // warning and the rooms not written stay changed. Escape falls through to the same closing
    // lines without touching `running`. Other keys leave the question standing.
    if (asking_ == Asking::Quit) {
        if (e.key == EditKey::S) {
            const auto problems = ed.dungeon.save();
            if (problems.empty()) {
                running = false;
            } else {
                ed.warning = problems.front();
            }
        } else if (e.key == EditKey::D) {
            ed.dungeon.remove_recovery();
            running = false;
        } else if (e.key != EditKey::Escape) {
            return;
        }
        asking_ = Asking::Nothing;
        dialog.clear();
        return;
    }
    // Must come before the switch, where Escape would start leaving the editor instead of closing
    // the help. Other keys go on working while the help is shown.
    if (help && (e.key == EditKey::F1 || e.key == EditKey::Escape)) {
        help = false;
        return;
    }
    const auto arrow = [&](int dx, int dy) {
        if (e.ctrl) {
            ed.new_room(dx, dy);
        } else if (e.shift) {
            if (!ed.go(dx, dy)) ed.message = "no room there (Ctrl+arrow makes one)";
        } else {
            ed.move_cursor(dx, dy);
        }
    };
    switch (e.key) {
        case EditKey::Up: arrow(0, -1); break;
        case EditKey::Down: arrow(0, 1); break;
        case EditKey::Left: arrow(-1, 0); break;
        case EditKey::Right: arrow(1, 0); break;
        case EditKey::Tab: ed.step_palette(e.shift ? -1 : 1); break;
        case EditKey::Enter: ed.place(ed.cursor_x, ed.cursor_y); break;
        case EditKey::Delete:
        case EditKey::Backspace: ed.remove(ed.cursor_x, ed.cursor_y); break;
        case EditKey::PageUp: e.ctrl ? ed.step_floor(-1) : ed.step_room(-1); break;
        case EditKey::PageDown: e.ctrl ? ed.step_floor(1) : ed.step_room(1); break;
        case EditKey::F1: help = !help; break;
        case EditKey::F5: play_from_here(); break;
        case EditKey::Escape: try_to_leave(); break;
        case EditKey::Z:
            if (e.ctrl) e.shift ? ed.redo() : ed.undo();
            break;
        case EditKey::Y:
            if (e.ctrl) ed.redo();
            break;
        case EditKey::S:
            if (e.ctrl) {
                const auto problems = ed.dungeon.save();
                // Counted after the save, so these are the rooms that could not be written. With
                // three of them the warning gives the first problem and adds "(and 2 more)".
                const auto still = ed.dungeon.changed_rooms().size();
                ed.message = problems.empty() ? "saved" : "";
                ed.warning = problems.empty() ? "" : problems.front();
                if (!problems.empty() && still > 1) ed.warning += " (and " + std::to_string(still - 1) + " more)";
                ++ed.revision;
            }
            break;
        case EditKey::G: cycle(backgrounds, e.shift ? -1 : 1, true); break;
        case EditKey::M: cycle(tracks, e.shift ? -1 : 1, false); break;
        case EditKey::K: ed.play_keys = std::clamp(ed.play_keys + (e.shift ? -1 : 1), 0, 9); break;
        case EditKey::B: ed.play_bombs = std::clamp(ed.play_bombs + (e.shift ? -1 : 1), 0, 9); break;
        // Hearts stop at 1, not 0 as keys and bombs do, since a player needs some life to start
        // with.
        case EditKey::H: ed.play_hearts = std::clamp(ed.play_hearts + (e.shift ? -1 : 1), 1, 4); break;
        default: break;
    }
}

void EditMode::cycle(std::vector<std::string>& names, int by, bool background) {
    if (names.empty()) return;
    const std::string now = background ? editor_->background() : editor_->music();
    auto at = std::find(names.begin(), names.end(), now);
    const auto n = static_cast<std::ptrdiff_t>(names.size());
    // A name not in the list gets an index that makes the first step land on an end: forward from
    // -1 gives 0, the first; back from 0 gives -1, which the next line wraps to the last. With 3
    // names that is (-1 % 3 + 3) % 3 = 2. The added n is needed because % keeps the minus sign.
    const std::ptrdiff_t index = at == names.end() ? (by > 0 ? -1 : 0) : at - names.begin();
    const std::string& next = names[static_cast<std::size_t>(((index + by) % n + n) % n)];
    background ? editor_->set_background(next) : editor_->set_music(next);
}

void EditMode::paint(int x, int y, int button) {
    // Only the last tile is remembered: a stroke that leaves a tile and comes back paints it
    // again.
    if (painted_ == std::pair{x, y}) return;
    painted_ = {x, y};
    editor_->cursor_x = x;
    editor_->cursor_y = y;
    button == 3 ? editor_->remove(x, y) : editor_->place(x, y);
}

void EditMode::mouse(const EditEvent& e) {
    if (asking_ != Asking::Nothing) return;
    // The mouse is in the desktop's units, the picture in pixels: more of them on a scaled (HiDPI) desktop.
    const auto units = render_context_.window().real_size();
    const auto& pixels = render_context_.window_size;
    // With a window 800 units wide and a picture of 1600 pixels, x = 100 becomes 100 * 1600 / 800
    // = 200. Multiplying first keeps the integer division from cutting the ratio down. A window
    // without a size leaves the position as it is.
    const int x = units.first > 0 ? e.x * pixels.first / units.first : e.x;
    const int y = units.second > 0 ? e.y * pixels.second / units.second : e.y;
    const Rect& area = render_context_.picture_area;
    const editor::Hit hit = view_.layout().hit(x - area.x, y - area.y);
    if (e.kind == EditEvent::Kind::MouseUp) {
        if (painting_) editor_->end_stroke();
        painting_ = false;
        return;
    }
    if (e.kind == EditEvent::Kind::MouseMove) {
        if (painting_ && hit.kind == editor::Hit::Kind::Tile) paint(hit.x, hit.y, paint_button_);
        return;
    }
    help = false;
    switch (hit.kind) {
        case editor::Hit::Kind::Tile:
            // A drag is one edit: one undo takes the whole stroke back.
            editor_->begin_stroke();
            painting_ = true;
            // No tile has this place, so the first tile of a stroke is painted even if the stroke
            // before ended on it.
            painted_ = {-1, -1};
            paint_button_ = e.button;
            paint(hit.x, hit.y, e.button);
            break;
        case editor::Hit::Kind::Palette: editor_->chosen = hit.index; break;
        case editor::Hit::Kind::Background: cycle(backgrounds, e.button == 3 ? -1 : 1, true); break;
        case editor::Hit::Kind::Music: cycle(tracks, e.button == 3 ? -1 : 1, false); break;
        case editor::Hit::Kind::MapRoom: editor_->go_to(editor_->floor, editor::room_at(hit.x, hit.y)); break;
        default: break;
    }
}

bool EditMode::play_from_here() {
    editor::Editor& ed = *editor_;
    std::random_device device;
    // The random number keeps two editors playing at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("telmarch-play-" + std::to_string(device()));
    std::error_code error;
    for (const auto& [floor, rooms] : ed.play_copy()) {
        fs::create_directories(folder / floor, error);
        for (const auto& [file, text] : rooms) {
            std::ofstream out(folder / floor / file, std::ios::binary);
            out << text;
            if (!out) error = std::make_error_code(std::errc::io_error);
        }
    }
    if (error) {
        // The message is put together before the cleanup, because remove_all writes its own result
        // into `error`.
        ed.message = "cannot play from here: " + error.message();
        fs::remove_all(folder, error);
        return false;
    }
    play_dir_ = folder.string();
    // Both folders are noted before anything is changed, since end_play puts back whatever is
    // stored here. LEVEL_DIR must point to the copy before the game is made and loaded, or it
    // would read other rooms. DUNGEON_DIR stays as it is, so the dungeon's own pictures and tracks
    // still count.
    level_dir_before_ = res::LEVEL_DIR;
    dungeon_dir_before_ = res::DUNGEON_DIR;
    res::LEVEL_DIR = play_dir_ + "/";
    game_ = std::make_unique<Game>(render_context_, game_input_, clock_);
    game_->speed = speed;
    game_->load();
    game_->set_floor(ed.floor);
    if (game_->current_floor == nullptr || game_->current_floor->menu) {
        ed.message = "cannot play from here: the game did not enter floor " + ed.floor;
        end_play();
        return false;
    }
    // The player can be fitted out only now, after set_floor has given the game a current room. A
    // heart is two lifes: 3 hearts give 6, or max_lifes if that is lower.
    for (const SpritePtr& sprite : game_->current_room->sprites->find_by_type(SpriteType::PLAYER)) {
        if (auto* player = dynamic_cast<Player*>(sprite.get())) {
            player->keys = ed.play_keys;
            player->boss_keys = ed.play_boss_keys;
            player->bomb_count = ed.play_bombs;
            player->lifes = std::min(player->max_lifes, ed.play_hearts * 2);
        }
    }
    // Escape ends the run (the game's quit), which brings the editor back.
    return true;
}

// Also called by play_from_here when the game did not enter the floor. The game goes first, so
// that nothing of it is left using the folder when that is deleted. An error in deleting is
// ignored, as the editor can go on without it.
void EditMode::end_play() {
    game_.reset();
    res::LEVEL_DIR = level_dir_before_;
    res::DUNGEON_DIR = dungeon_dir_before_;
    std::error_code error;
    fs::remove_all(play_dir_, error);
    play_dir_.clear();
    // The editor's sizes for every sprite class again.
    Sprite::_update_render_context(view_.layout().viewport());
}

int run_editor(RenderContext& render_context, InputBackend& game_input, FrameClock& clock, const std::string& dir,
               const Game& options) {
    // Declared before `mode`, which keeps a reference to it and so has to be destroyed first.
    SdlEditInput input;
    EditMode mode(render_context, input, game_input, clock, dir);
    mode.speed = options.speed;
    while (mode.running) mode.step();
    return 0;
}
