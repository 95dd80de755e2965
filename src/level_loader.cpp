#include "level_loader.hpp"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

#include "base/music_manager.hpp"
#include "platform/directory.hpp"
#include "platform/file_check.hpp"
#include "platform/utf8_path.hpp"
#include "base/res.hpp"
#include "level/room_model.hpp"

std::vector<std::unique_ptr<Floor>> LevelLoader::load_levels() const { return _load_floors(); }

std::vector<std::unique_ptr<Floor>> LevelLoader::_load_floors() const {
    std::error_code error;
    // No level directory at all is the same broken installation as an empty one;
    // one that is there but cannot be listed is named with its cause.
    if (!std::filesystem::exists(utf8_path(res::LEVEL_DIR), error) && !error) throw LoadingFailure("Found no levels");
    std::vector<DirectoryEntry> entries;
    try {
        entries = list_directory(res::LEVEL_DIR);
    } catch (const std::runtime_error& failure) {
        throw LoadingFailure(failure.what());
    }
    // Anything that is not a floor directory (a file, a broken link) is no
    // floor and is passed over, as are a dungeon folder's own pictures and music.
    std::vector<DirectoryEntry> directories;
    for (auto& entry : entries) {
        const bool data = !res::DUNGEON_DIR.empty() && level::is_dungeon_data_folder(entry.name);
        if (entry.is_directory && !data) directories.push_back(std::move(entry));
    }
    if (directories.empty()) throw LoadingFailure("Found no levels");
    std::sort(directories.begin(), directories.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    std::vector<std::unique_ptr<Floor>> floors;
    for (const auto& directory : directories) floors.push_back(_load_floor(directory.name, directory.path));
    _check_music(floors);
    return floors;
}

std::unique_ptr<Floor> LevelLoader::_load_floor(const std::string& name, const std::string& floor_dir) const {
    std::vector<DirectoryEntry> entries;
    try {
        entries = list_directory(floor_dir);
    } catch (const std::runtime_error& failure) {
        throw LoadingFailure(failure.what());
    }
    if (entries.empty()) throw LoadingFailure("Found no level files");
    auto floor = std::make_unique<Floor>(name);
    for (const auto& entry : entries) {
        if (!entry.problem.empty()) throw LoadingFailure("Cannot read " + entry.path + ": " + entry.problem);
        if (!entry.is_regular_file && !entry.is_directory) {
            // A FIFO or device is no room file, and opening it could wait forever.
            std::cout << "Skipping " << entry.path << ": not a regular file" << std::endl;
            continue;
        }
        try {
            floor->rooms.push_back(std::make_unique<Room>(entry.path));
        } catch (const FileTooLarge& failure) {
            std::cout << "Skipping room file " << failure.what() << std::endl;
        } catch (const std::runtime_error& error) {
            // A floor entry that is no readable room file (a folder, say) is a broken installation.
            throw LoadingFailure(error.what());
        }
    }
    return floor;
}

void LevelLoader::_check_music(const std::vector<std::unique_ptr<Floor>>& floors) const {
    // A track that cannot play would end the game when a player walks in;
    // better to say so now, naming the room file that asks for it.
    std::set<std::string> playable;
    for (const auto& floor : floors) {
        for (const auto& room : floor->rooms) {
            if (playable.contains(room->music)) continue;
            if (auto problem = MusicManager::track_problem(room->music)) {
                throw LoadingFailure(
                    "Cannot load music track '" + file_check::readable(room->music) + "' of room file " + room->file +
                    ": " + file_check::readable(MusicManager::track_path(room->music), 200) + ": " + *problem);
            }
            playable.insert(room->music);
        }
    }
}
