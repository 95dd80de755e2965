#include "base/res.hpp"

#include <filesystem>

#include "build_info.hpp"
#include "platform/file_check.hpp"
#include "platform/utf8_path.hpp"

namespace res {

namespace {

bool is_file(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(utf8_path(path), error);
}

}  // namespace

std::string picture_file(const std::string& relative) {
    // Only the backgrounds: every other picture is the game's own art.
    if (!DUNGEON_DIR.empty() && relative.rfind("room/", 0) == 0 && is_file(DUNGEON_DIR + "img/" + relative))
        return DUNGEON_DIR + "img/" + relative;
    return IMG_DIR + relative;
}

std::string track_file(const std::string& name) {
    if (!DUNGEON_DIR.empty() && is_file(DUNGEON_DIR + "sound/" + name + ".ogg"))
        return DUNGEON_DIR + "sound/" + name + ".ogg";
    return SOUND_DIR + name + ".ogg";
}

// Plain joining, so "/opt/game/" gives "/opt/game/res", without the ending slash.
std::string beside_program(const std::string& program_dir) { return program_dir + "res"; }

std::string installed_for(const std::string& program_dir) {
    return utf8_string((utf8_path(program_dir) / build_info::RES_FROM_PROGRAM).lexically_normal());
}

std::optional<std::string> find_root(const std::string& program_dir) {
    for (const std::string& place : {beside_program(program_dir), installed_for(program_dir)}) {
        // With an error code, a place that cannot be examined is passed over instead of throwing.
        std::error_code error;
        if (std::filesystem::is_directory(utf8_path(place), error)) return place;
    }
    return std::nullopt;
}

namespace {

// A place as the data-not-found line names it: cut to 200 characters, and
// with the system's reason when it is not simply absent or a file (behind
// too many links, in a folder the player may not enter).
std::string place_named(const std::string& path) {
    const std::string named = file_check::readable(path, 200);
    std::error_code error;
    const auto found = std::filesystem::status(utf8_path(path), error);
    const bool absent = error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    if (std::filesystem::exists(found) || !error || absent) return named;
    return named + " (" + error.message() + ")";
}

}  // namespace

std::string missing_root_message(const std::string& program_dir) {
    const std::string beside_path = beside_program(program_dir);
    const std::string installed_path = installed_for(program_dir);
    const std::string beside = place_named(beside_path);
    const std::string installed = place_named(installed_path);
    // A Windows release keeps its data beside the program only: one place to name.
    if (utf8_path(beside_path).lexically_normal() == utf8_path(installed_path).lexically_normal()) {
        return "Cannot find the game's data: " + beside + " is not a directory";
    }
    return "Cannot find the game's data: neither " + beside + " nor " + installed + " is a directory";
}

}  // namespace res
