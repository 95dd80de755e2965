/*
 * Turns file system queries into plain data or a thrown one-line reason. Paths arrive and leave as
 * strings, converted through utf8_path and utf8_string at each file system call. The functions
 * share no state, so they can be called in any order.
 */
#include "platform/directory.hpp"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "platform/utf8_path.hpp"

std::vector<DirectoryEntry> list_directory(const std::string& path) {
    std::vector<DirectoryEntry> entries;
    std::error_code error;
    auto listing = std::filesystem::directory_iterator(utf8_path(path), error);
    // A failed increment also ends the loop; the check after it then throws, so a partial listing
    // is never returned.
    for (; !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        const auto& found = *listing;
        DirectoryEntry entry{utf8_string(found.path().filename()), utf8_string(found.path()), false, false, {}};
        // Kept apart from `error`, so one entry whose status fails gets a problem text while the
        // listing goes on.
        std::error_code kind_error;
        const auto status = found.status(kind_error);
        // A dangling link can report no_such_file_or_directory here; it is let through to the
        // clearer text below.
        if (kind_error && kind_error != std::errc::no_such_file_or_directory) {
            entry.problem = kind_error.message();
        } else if (!std::filesystem::exists(status)) {
            entry.problem = "a link that leads nowhere";
        }
        entry.is_directory = std::filesystem::is_directory(status);
        entry.is_regular_file = std::filesystem::is_regular_file(status);
        entries.push_back(std::move(entry));
    }
    if (error) throw std::runtime_error("Cannot list directory " + path + ": " + error.message());
    return entries;
}

std::string file_name(const std::string& path) { return utf8_string(utf8_path(path).filename()); }

std::string read_text(const std::string& path, std::size_t limit) {
    std::error_code error;
    const auto status = std::filesystem::status(utf8_path(path), error);
    if (error) throw std::runtime_error("Cannot read " + path + ": " + error.message());
    if (std::filesystem::is_directory(status)) throw std::runtime_error("Cannot read " + path + ": it is a directory");
    if (!std::filesystem::is_regular_file(status)) {
        throw std::runtime_error("Cannot read " + path + ": not a regular file");
    }
    // Cleared so that a stale errno is not reported as the cause; if opening sets none, EIO stands
    // in.
    errno = 0;
    std::ifstream file(utf8_path(path), std::ios::binary);
    // The system's reason (a room file the player may not read: "Permission denied").
    if (!file) throw std::runtime_error("Cannot read " + path + ": " + std::strerror(errno != 0 ? errno : EIO));
    // One byte past the limit tells a file that is too big, even one that grows.
    const auto size = std::filesystem::file_size(utf8_path(path), error);
    std::string text;
    // With a limit of 100, a 40-byte file gets a 41-byte buffer and a 500-byte file gets 101,
    // whose filling proves the excess.
    text.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(error ? limit : size, limit)) + 1);
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read sets eofbit and failbit, which is normal here; only badbit means a real
    // failure.
    if (file.bad()) throw std::runtime_error("Cannot read " + path);
    text.resize(static_cast<std::size_t>(file.gcount()));
    if (text.size() > limit) {
        throw FileTooLarge(path + " is larger than " + std::to_string(limit) + " bytes");
    }
    return text;
}

std::string program_directory() {
    char* base = SDL_GetBasePath();
    // SDL may return null; otherwise the string is the caller's to free, hence the copy first.
    if (base == nullptr) return "./";
    std::string directory(base);
    SDL_free(base);
    return directory;
}
