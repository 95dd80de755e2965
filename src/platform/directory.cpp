#include "platform/directory.hpp"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

std::vector<DirectoryEntry> list_directory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        entries.push_back({entry.path().filename().string(), entry.path().string(), entry.is_directory()});
    }
    if (error) throw std::runtime_error("Cannot list directory " + path + ": " + error.message());
    return entries;
}

std::vector<std::string> read_lines(const std::string& path) {
    if (std::filesystem::is_directory(path)) throw std::runtime_error("Cannot read " + path + ": it is a directory");
    std::ifstream file(path);
    if (!file) throw std::runtime_error("Cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

std::string program_directory() {
    char* base = SDL_GetBasePath();
    if (base == nullptr) return "./";
    std::string directory(base);
    SDL_free(base);
    return directory;
}
