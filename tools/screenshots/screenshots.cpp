// Draws every room of every floor, and the main menu, the way the game shows
// them and saves each picture as a PNG, so designers can look at their rooms
// without walking there, and each floor's map (M) with every room visited:
// build/telmarch_screenshots OUTPUT_DIR [WIDTH HEIGHT]
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "harness/game_harness.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cout << "usage: telmarch_screenshots OUTPUT_DIR [WIDTH HEIGHT]" << std::endl;
        return 1;
    }
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Media media;
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    const std::pair<int, int> size =
        argc >= 4 ? std::pair{std::atoi(argv[2]), std::atoi(argv[3])} : std::pair{800, 450};

    GameHarness harness(GameHarness::default_resource_root(), size);
    harness.load();
    Game& game = harness.game();
    // Let the menu's labels settle before the picture is taken.
    for (int i = 0; i < 40; ++i) harness.step({}, {}, 16);
    harness.render_context->screen.save_png(out + "/main_menu.png");

    for (const auto& floor : game.floors) {
        if (floor->menu) continue;
        game.current_floor = floor.get();  // every room, not only where the player stands
        for (const auto& room : floor->rooms) {
            game.set_room(room->name);
            harness.step({}, {}, 0);
            const std::string path = out + "/" + floor->name + "_" + room->name + ".png";
            harness.render_context->screen.save_png(path);
            std::cout << path << std::endl;
        }
    }
    std::vector<std::string> names;
    for (const auto& floor : game.floors) {
        if (!floor->menu) names.push_back(floor->name);
    }
    for (const std::string& name : names) {
        harness.enter_floor(name);
        const std::string entry = game.current_room->name;
        for (const auto& room : game.current_floor->rooms) game.set_room(room->name);
        game.set_room(entry);
        harness.step({RawEvent::key_down(KeyboardKey::M)}, {}, 0);
        const std::string path = out + "/" + name + "_map.png";
        harness.render_context->screen.save_png(path);
        std::cout << path << std::endl;
        harness.step({RawEvent::key_down(KeyboardKey::M)}, {}, 0);
    }
    Sprite::release_class_pictures();
    return 0;
}
