#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

// The game keeps every file name as UTF-8 text, which is what SDL hands out
// and takes. A narrow string given to std::filesystem is read in the system's
// code page, which on Windows is not UTF-8: the game unpacked into a folder
// named "Spiele für Jörg" would not find its own data. These two convert
// explicitly; on Linux they change nothing.
inline std::filesystem::path utf8_path(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_string(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The file at `path` opened for reading in binary, or nullptr.
inline std::FILE* open_for_reading(const std::string& path) {
#ifdef _WIN32
    return _wfopen(utf8_path(path).c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}
