// Builds a floor from several fuzzed room files through the game's own level
// loader: the input is cut into room files at every "\n===\n", each is
// written to a floor directory and the loader reads them all, building every
// sprite the lines ask for. Then the floor is asked what the game asks of it:
// its entry room and every room a door names.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/game_error.hpp"
#include "base/res.hpp"
#include "base/room_text.hpp"
#include "level_loader.hpp"
#include "platform/directory.hpp"
#include "platform/media.hpp"
#include "render_context.hpp"
#include "sprites/background.hpp"
#include "sprites/door.hpp"

namespace fs = std::filesystem;

namespace {

fs::path scratch;  // the fuzzed resource tree: links to the real pictures, fuzzed floors
std::unique_ptr<RenderContext> window;
// Backgrounds already drawn once: a background's picture depends only on its
// name, which the reader has checked, so decoding it again for every input
// would spend most of the run in the PNG decoder, not in the reader.
std::set<std::string> drawn_backgrounds;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    media::start();
    // Memory-backed when the machine has it: every input writes a floor.
    const fs::path temp = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    scratch = temp / ("telmarch_floor_fuzz_" + std::to_string(getpid()));
    fs::create_directories(scratch);
    const fs::path built = fs::path(program_directory()) / "res";
    for (const char* part : {"img", "font", "sound"}) fs::create_directory_symlink(built / part, scratch / part);
    res::set_root(built.string());
    window = std::make_unique<RenderContext>(std::pair{800, 450});
    Sprite::_update_render_context(*window);
    // The shipped floors load every picture once, so no fuzzed input pays for
    // that and runs into the per-input time limit.
    std::cout.setstate(std::ios::failbit);
    LevelLoader().load_levels();
    std::cout.clear();
    res::set_root(scratch.string());
    std::atexit([] { fs::remove_all(scratch); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One floor folder for every input: its room files are overwritten and
    // those the last input had beyond this one's are removed.
    static int last_count = 0;
    const fs::path floor = scratch / "lvl" / "00";
    fs::create_directories(floor);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int count = 0;
    bool utf16 = false;
    while (true) {
        const std::size_t cut = text.find("\n===\n");
        const std::string_view room = text.substr(0, cut);
        utf16 = utf16 || room_text::is_utf16(std::string(room));
        std::ofstream(floor / ("room" + std::to_string(count++) + ".lvl"), std::ios::binary | std::ios::trunc) << room;
        if (cut == std::string_view::npos) break;
        text.remove_prefix(cut + 5);
    }
    for (int stale = count; stale < last_count; ++stale) fs::remove(floor / ("room" + std::to_string(stale) + ".lvl"));
    last_count = count;
    // What the reader prints about bad lines is not the point here.
    std::cout.setstate(std::ios::failbit);
    // A room file saved as UTF-16 is refused with its one line, and nothing else is.
    if (utf16) {
        try {
            LevelLoader().load_levels();
        } catch (const std::runtime_error& refused) {
            std::cout.clear();
            if (std::string(refused.what()).find("UTF-16") == std::string::npos) std::abort();
            return 0;
        }
        std::abort();
    }
    const auto floors = LevelLoader().load_levels();
    std::cout.clear();
    if (floors.size() != 1 || floors[0]->rooms.size() != static_cast<std::size_t>(count)) std::abort();
    for (const auto& room : floors[0]->rooms) {
        for (const SpritePtr& sprite : *room->sprites) {
            const auto* background = dynamic_cast<const Background*>(sprite.get());
            if (!background || drawn_backgrounds.insert(background->name).second) sprite->image();
            sprite->rect();
            if (const auto* door = dynamic_cast<const Doorway*>(sprite.get())) {
                std::cout.setstate(std::ios::failbit);
                floors[0]->get_room(door->next_room);
                std::cout.clear();
            }
        }
    }
    try {
        floors[0]->initial_room();
    } catch (const GameError&) {
        // a floor without a player is loaded without complaint
    }
    return 0;
}
