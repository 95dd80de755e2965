#include "level_loader.hpp"

#include <algorithm>

#include "platform/directory.hpp"
#include "res.hpp"

std::vector<std::shared_ptr<Floor>> LevelLoader::load_levels() const { return _load_floors(); }

std::vector<std::shared_ptr<Floor>> LevelLoader::_load_floors() const {
    std::vector<DirectoryEntry> entries;
    try {
        entries = list_directory(res::LEVEL_DIR);
    } catch (const std::runtime_error&) {
        // No level directory at all is the same broken installation as an empty one.
        throw LoadingFailure("Found no levels");
    }
    std::vector<DirectoryEntry> directories;
    for (auto& entry : entries) {
        if (entry.is_directory) directories.push_back(std::move(entry));
    }
    if (directories.empty()) throw LoadingFailure("Found no levels");
    std::sort(directories.begin(), directories.end(),
              [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    std::vector<std::shared_ptr<Floor>> floors;
    for (const auto& directory : directories) floors.push_back(_load_floor(directory.name, directory.path));
    return floors;
}

std::shared_ptr<Floor> LevelLoader::_load_floor(const std::string& name, const std::string& floor_dir) const {
    const std::vector<DirectoryEntry> entries = list_directory(floor_dir);
    if (entries.empty()) throw LoadingFailure("Found no level files");
    auto floor = std::make_shared<Floor>(name);
    for (const auto& entry : entries) {
        try {
            floor->rooms.push_back(std::make_shared<Room>(entry.path));
        } catch (const std::runtime_error& error) {
            // A floor entry that is no readable room file (a folder, say) is a broken installation.
            throw LoadingFailure(error.what());
        }
    }
    return floor;
}
