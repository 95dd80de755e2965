// The game in a web page. The start-up is the desktop game's; the frames run
// one per display frame, called by the browser, instead of in a loop of
// their own, and the end of the game (or a failure) is told to the page.
#include <emscripten.h>

#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "base/sprite.hpp"
#include "base/sprites.hpp"
#include "command_line.hpp"
#include "key_choice.hpp"
#include "level/floor_pack.hpp"
#include "main_menu/main_menu.hpp"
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

void end(int status, const std::string& why) {
    page::stop_frames();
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
                              (!line.dungeon.empty() && !shared_floor) || !line.edit.empty();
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
    page::route_touch_keys(key_choice::usual_to_chosen(line.keys));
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
