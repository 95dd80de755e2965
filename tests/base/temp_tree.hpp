#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/utf8_path.hpp"

// A directory of files that a test writes and that vanishes with it. Its
// names are UTF-8, as the game's are (platform/utf8_path.hpp).
class TempTree {
public:
    TempTree() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("telmarch_test_" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    // On Windows a file the game still holds open cannot go: the tree is then
    // left behind, not the test run ended.
    ~TempTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Writes `text` to the file at `relative` below the root, making its
    // folders; byte for byte, as Windows would write each "\n" as "\r\n".
    std::string write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / utf8_path(relative);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return utf8_string(file);
    }
    std::string mkdir(const std::string& relative) const {
        std::filesystem::create_directories(root_ / utf8_path(relative));
        return utf8_string(root_ / utf8_path(relative));
    }
    std::string path() const { return utf8_string(root_); }

private:
    std::filesystem::path root_;
};
