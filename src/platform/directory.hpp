#pragma once

#include <string>
#include <vector>

struct DirectoryEntry {
    std::string name;
    std::string path;
    bool is_directory = false;
};

// The entries of a directory in the order the file system lists them.
// Throws std::runtime_error when the directory cannot be listed.
std::vector<DirectoryEntry> list_directory(const std::string& path);

// The lines of a text file without their line ends.
// Throws std::runtime_error when the file cannot be read.
std::vector<std::string> read_lines(const std::string& path);

// The directory that holds the running program, ending with "/".
std::string program_directory();
