// The game in a web page. The start-up is the desktop game's; the frames run
// one per display frame, called by the browser, instead of in a loop of
// their own, and the end of the game (or a failure) is told to the page.
#include <emscripten.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>

#include "base/sprite.hpp"
#include "base/sprites.hpp"
#include "base/res.hpp"
#include "base/room_text.hpp"
#include "command_line.hpp"
#include "edit_mode.hpp"
#include "key_choice.hpp"
#include "level/floor_pack.hpp"
#include "main_menu/main_menu.hpp"
#include "platform/edit_input.hpp"
#include "platform/web/page.hpp"
#include "telmarch20.hpp"

namespace {

std::unique_ptr<Telmarch20> app;

// A shared floor (ports/README.md, "A shared floor"): the page puts the pack
// it unpacked from its link at SHARED_PACK, and the floor taken from it is
// written below SHARED_DUNGEON, the one dungeon a page may play.
constexpr const char* SHARED_PACK = "/shared.pack";
constexpr const char* SHARED_DUNGEON = "/shared";
bool shared_floor_taken = false;
std::string shared_floor_said;

// The editor's page (edit.html) keeps its dungeon at EDIT_DIR, the folder it
// keeps in the browser's storage, and starts the game with --edit EDIT_DIR.
constexpr const char* EDIT_DIR = "/dungeon";
std::unique_ptr<SdlEditInput> edit_input;
std::unique_ptr<EditMode> edit_mode;
// Counts the frames that changed the dungeon's files (an edit, which writes
// the recovery copy, or a save), so the page knows when to store them.
int edit_writes = 0;
std::string edit_said;
// A dungeon opened from a zip: the page unpacks it to ZIP_DIR within these
// limits, and the editor takes it only when every name and room passes.
constexpr const char* ZIP_DIR = "/opened";
constexpr std::size_t MAX_ZIP_BYTES = 4 << 20;
constexpr std::size_t MAX_DUNGEON_BYTES = 4 << 20;
constexpr std::size_t MAX_DUNGEON_ROOMS = 1000;

// Why the floors below ZIP_DIR cannot replace the dungeon, or "". Every room
// goes through the reader of room files and its limits, as an opened folder's.
std::string zip_refusal() {
    namespace fs = std::filesystem;
    std::error_code error;
    std::size_t rooms = 0;
    std::size_t bytes = 0;
    for (const auto& floor : fs::directory_iterator(ZIP_DIR, error)) {
        const std::string name = floor.path().filename().string();
        if (!floor.is_directory() || !editor::is_safe_name(name))
            return "'" + name + "' is no floor: a floor is a folder named with letters, digits, _ and - only";
        // The dungeon's own pictures and tracks live there; a zip brings floors alone.
        if (name == "img" || name == "sound") return "'" + name + "' is no floor: a zip holds floors only";
        for (const auto& room : fs::directory_iterator(floor.path(), error)) {
            const std::string file = room.path().filename().string();
            const std::string stem = room.path().stem().string();
            if (!room.is_regular_file() || room.path().extension() != ".lvl" || !editor::is_safe_name(stem))
                return "'" + name + "/" + file +
                       "' is no room file: a room is NAME.lvl, named with letters, digits, _ and -";
            bytes += static_cast<std::size_t>(room.file_size(error));
            if (++rooms > MAX_DUNGEON_ROOMS)
                return "it holds more than the " + std::to_string(MAX_DUNGEON_ROOMS) + " rooms a dungeon may have";
        }
    }
    if (error) return "it cannot be read: " + error.message();
    if (rooms == 0) return "it holds no room file (FLOOR/NAME.lvl)";
    if (bytes > MAX_DUNGEON_BYTES) return "its rooms come to more than the dungeon's limit";
    const editor::Dungeon opened = editor::Dungeon::open(ZIP_DIR);
    for (const auto& [floor, rooms_of] : opened.floors) {
        for (const auto& [name, room] : rooms_of) {
            if (room.readable) continue;
            std::string why = room.reader_lines.empty() ? "the game's reader turns it down" : room.reader_lines.front();
            return "room " + floor + "/" + room.file + " cannot be read: " + why;
        }
    }
    return "";
}

void end(int status, const std::string& why) {
    page::stop_frames();
    edit_mode.reset();
    edit_input.reset();
    app.reset();
    page::report_end(status, why.c_str());
}

// Whatever ends the game early ends it with one line that names it, as on the desktop.
void fail(const std::string& why) {
    std::cout << why << std::endl;
    end(1, why);
}

// The frame shown last drawn afresh over the whole canvas, as a frame drawn
// whole shows it: the bars, the fill and every sprite. The page's tests hold
// every frame on the canvas to it.
Picture draw_whole() {
    const RenderContext& window = app->game->render_context;
    const Rect area = window.picture_area;
    Picture whole = page::blank_canvas(window.window_size.first, window.window_size.second);
    whole.fill(RenderContext::BAR_COLOR);
    whole.fill(Game::FILL_COLOR, {area});
    for (const SpritePtr& sprite : app->game->context.sprites->by_z_index()) {
        const Picture picture = sprite->image();
        const auto at = sprite->rect();
        if (picture && at) whole.draw(picture, area.x + at->x, area.y + at->y, area);
    }
    return whole;
}

// A page passes the options for players who need them as the desktop's
// command line would have them (ports/README.md); the rest are the
// desktop's alone. Empty for options the page may pass.
std::string refusal_in_a_page(const CommandLine& line) {
    if (line.action == CommandLine::Action::Refuse) {
        std::ostringstream said;
        answer_command_line(line, said);
        std::string text = said.str();
        while (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
    const bool shared_floor = shared_floor_taken && line.dungeon == SHARED_DUNGEON;
    const bool desktop_only = line.action != CommandLine::Action::Play || line.fullscreen || line.timer || line.fast ||
                              !line.record.empty() || !line.replay.empty() ||
                              (!line.dungeon.empty() && !shared_floor) || (!line.edit.empty() && line.edit != EDIT_DIR);
    if (desktop_only) return "telmarch: a page takes --speed, --calm-flashes and --keys alone";
    return "";
}

void frame() {
    try {
        // A page is shown a gamepad only after a button was pressed on it.
        app->game->input_manager.choose_late_gamepad();
        app->game->step();
    } catch (const std::exception& failure) {
        fail(failure.what());
        return;
    } catch (...) {
        fail("Error: the game stopped on an unknown failure");
        return;
    }
    if (!app->game->running) end(0, "");
}

// A dungeon folder of the page's storage with no floor in it yet (the first
// visit) gets a copy of the shipped floors to edit.
void copy_shipped_floors_if_empty(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(dir, error);
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.is_directory() && entry.path().filename().string().front() != '.') return;
    }
    fs::copy(res::LEVEL_DIR, dir, fs::copy_options::recursive, error);
    std::cout << (error ? "The shipped floors could not be copied: " + error.message()
                        : std::string("The editor opens on a copy of the shipped floors"))
              << std::endl;
}

void edit_frame() {
    auto state = [] {
        const editor::Editor& ed = edit_mode->editor();
        return std::tuple{ed.revision, ed.dungeon.has_changes(), edit_mode->dialog.size()};
    };
    const auto before = state();
    try {
        edit_mode->step();
    } catch (const std::exception& failure) {
        fail(failure.what());
        return;
    } catch (...) {
        fail("Error: the editor stopped on an unknown failure");
        return;
    }
    if (state() != before) ++edit_writes;
    if (!edit_mode->running) end(0, "");
}

int start_editor() {
    try {
        if (!app->initialize()) {
            end(1, "");
            return 1;
        }
        copy_shipped_floors_if_empty(EDIT_DIR);
        page::take_over_layout();
        edit_input = std::make_unique<SdlEditInput>();
        edit_mode = app->open_editor(*edit_input);
    } catch (const std::exception& failure) {
        fail(failure.what());
        return 1;
    }
    page::run_frames(edit_frame, Game::FRAMES_PER_SECOND);
    return 0;
}

}  // namespace

extern "C" {

// The page's limits for a link before and while it decompresses one: the
// same as the pack reader's (level/floor_pack.hpp).
EMSCRIPTEN_KEEPALIVE int telmarch_page_link_chars() { return static_cast<int>(level::MAX_LINK_CHARS); }
EMSCRIPTEN_KEEPALIVE int telmarch_page_pack_bytes() { return static_cast<int>(level::MAX_PACK_BYTES); }

// Reads the pack at SHARED_PACK and writes its floor as the one floor of
// SHARED_DUNGEON, the start floor, its stairs leading out; returns "" when the game may start
// on it (with --dungeon SHARED_DUNGEON), else the one line that says why not.
EMSCRIPTEN_KEEPALIVE const char* telmarch_page_take_floor() {
    shared_floor_taken = false;
    try {
        std::ifstream in(SHARED_PACK, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        level::FloorPack pack = level::played_alone(level::read_pack(text.str()));
        const std::string shared_name = pack.floor;
        // The menu starts every game on the start floor: the shared floor is it.
        pack.floor = MainMenu::START_FLOOR;
        level::write_floor(pack, SHARED_DUNGEON);
        shared_floor_taken = true;
        shared_floor_said = "";
        std::cout << "Shared floor " << shared_name << ": " << pack.rooms.size() << " rooms" << std::endl;
    } catch (const std::exception& refused) {
        shared_floor_said = refused.what();
        std::cout << "Shared floor refused: " << shared_floor_said << std::endl;
    }
    return shared_floor_said.c_str();
}

// The editor's page asks these: how many frames changed the dungeon's files
// (it stores them in the browser when the count moves), whether anything is
// unsaved (before the page is left), and the floor shown as a pack to share.
EMSCRIPTEN_KEEPALIVE int telmarch_page_edit_writes() { return edit_writes; }
EMSCRIPTEN_KEEPALIVE int telmarch_page_edit_unsaved() {
    return edit_mode && edit_mode->editor().dungeon.has_changes() ? 1 : 0;
}
// Writes the floor the editor shows, as saved, to SHARED_PACK; returns "" or
// the one line that says why it cannot be shared.
EMSCRIPTEN_KEEPALIVE const char* telmarch_page_edit_pack() {
    edit_said = "the editor is not open";
    if (!edit_mode) return edit_said.c_str();
    const editor::Editor& ed = edit_mode->editor();
    try {
        for (const auto& room : ed.dungeon.changed_rooms()) {
            if (room.first == ed.floor)
                throw level::PackRefused("floor " + ed.floor +
                                         " has unsaved changes: save it first (Ctrl+S), a link "
                                         "holds the floor as saved");
        }
        const std::string pack = level::write_pack(level::pack_floor(EDIT_DIR, ed.floor));
        std::ofstream out(SHARED_PACK, std::ios::binary | std::ios::trunc);
        out << pack;
        if (!out) throw level::PackRefused("the pack could not be written");
        edit_said = "";
    } catch (const std::exception& refused) {
        edit_said = refused.what();
    }
    return edit_said.c_str();
}

// The limits a zip is held to before and while the page unpacks it.
EMSCRIPTEN_KEEPALIVE int telmarch_page_zip_bytes() { return static_cast<int>(MAX_ZIP_BYTES); }
EMSCRIPTEN_KEEPALIVE int telmarch_page_zip_unpacked_bytes() { return static_cast<int>(MAX_DUNGEON_BYTES); }
EMSCRIPTEN_KEEPALIVE int telmarch_page_zip_room_bytes() { return static_cast<int>(room_text::MAX_FILE_BYTES); }
EMSCRIPTEN_KEEPALIVE int telmarch_page_zip_rooms() { return static_cast<int>(MAX_DUNGEON_ROOMS); }

// The floors the page unpacked below ZIP_DIR replace the dungeon, and the
// editor opens on them; returns "" or the one line that says why not, and
// then the dungeon is left as it was.
EMSCRIPTEN_KEEPALIVE const char* telmarch_page_edit_open_zip() {
    namespace fs = std::filesystem;
    edit_said = edit_mode ? zip_refusal() : "the editor is not open";
    std::error_code error;
    if (edit_said.empty()) {
        try {
            edit_mode.reset();
            for (const auto& entry : fs::directory_iterator(EDIT_DIR, error)) {
                if (entry.path().filename() != "img" && entry.path().filename() != "sound")
                    fs::remove_all(entry.path(), error);
            }
            fs::copy(ZIP_DIR, EDIT_DIR, fs::copy_options::recursive, error);
            edit_mode = app->open_editor(*edit_input);
            ++edit_writes;
            std::cout << "Opened a zip: " << edit_mode->editor().dungeon.floors.size() << " floors" << std::endl;
        } catch (const std::exception& failure) {
            // The dungeon's folder was already replaced, but the editor could not open it.
            fs::remove_all(ZIP_DIR, error);
            fail(failure.what());
            return "";
        }
    }
    fs::remove_all(ZIP_DIR, error);
    return edit_said.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    const CommandLine line = parse_command_line({argv + 1, argv + argc});
    if (const std::string refused = refusal_in_a_page(line); !refused.empty()) {
        std::cout << refused << std::endl;
        end(2, refused);
        return 2;
    }
    app = std::make_unique<Telmarch20>();
    app->speed = line.speed;
    app->calm_flashes = line.calm_flashes;
    app->keys = line.keys;
    app->dungeon_dir = line.dungeon;
    app->edit_dir = line.edit;
    page::route_touch_keys(key_choice::usual_to_chosen(line.keys));
    if (!line.edit.empty()) return start_editor();
    try {
        if (!app->initialize()) {
            // initialize printed why; the page shows the last line printed.
            end(1, "");
            return 1;
        }
        page::take_over_layout();
        page::offer_full_redraw(draw_whole);
        app->game->load();
    } catch (const std::exception& failure) {
        fail(failure.what());
        return 1;
    }
    page::run_frames(frame, Game::FRAMES_PER_SECOND);
    return 0;
}
