#pragma once

#include <string>
#include <utility>
#include <vector>

#include "level/room_model.hpp"

// Small dungeons written in a test: {"FLOOR/FILE", text} for each room file,
// read as the level tool reads a folder of them (rooms in name order).
inline level::Floors floors_of(const std::vector<std::pair<std::string, std::string>>& files) {
    level::Floors floors;
    for (const auto& [where, text] : files) {
        const std::string floor = where.substr(0, where.find('/'));
        floors[floor].push_back(level::read_room(floor, where.substr(where.find('/') + 1), text));
    }
    for (auto& [floor, rooms] : floors)
        std::sort(rooms.begin(), rooms.end(),
                  [](const level::Room& a, const level::Room& b) { return a.file < b.file; });
    return floors;
}

// Whether one of the lines contains `text`.
inline bool says(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}
