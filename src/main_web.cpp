// The game in a web page. The start-up is the desktop game's; the frames run
// one per display frame, called by the browser, instead of in a loop of
// their own, and the end of the game (or a failure) is told to the page.
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "base/sprite.hpp"
#include "base/sprites.hpp"
#include "command_line.hpp"
#include "key_choice.hpp"
#include "platform/web/page.hpp"
#include "telmarch20.hpp"

namespace {

std::unique_ptr<Telmarch20> app;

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
    const bool desktop_only = line.action != CommandLine::Action::Play || line.fullscreen || line.timer || line.fast ||
                              !line.record.empty() || !line.replay.empty() || !line.dungeon.empty() ||
                              !line.edit.empty();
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
