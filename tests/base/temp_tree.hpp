#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A directory of files that a test writes and that vanishes with it.
class TempTree {
public:
    TempTree() {
        std::random_device seed;
        root_ = std::filesystem::temp_directory_path() / ("telmarch_test_" + std::to_string(seed()));
        std::filesystem::create_directories(root_);
    }
    ~TempTree() { std::filesystem::remove_all(root_); }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    // Writes `text` to the file at `relative` below the root, making its folders.
    std::string write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file.string();
    }
    std::string mkdir(const std::string& relative) const {
        std::filesystem::create_directories(root_ / relative);
        return (root_ / relative).string();
    }
    std::string path() const { return root_.string(); }

private:
    std::filesystem::path root_;
};
