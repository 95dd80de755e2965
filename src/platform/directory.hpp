#pragma once

#include <string>
#include <vector>

#include <cstddef>
#include <stdexcept>

struct DirectoryEntry {
    std::string name;
    std::string path;
    // What the entry is, links followed.
    bool is_directory = false;
    bool is_regular_file = false;
    // Why the entry's kind cannot be told (a link loop, say); empty when it can.
    std::string problem;
};

// The entries of a directory in the order the file system lists them. Throws
// std::runtime_error naming the directory and the cause when it cannot be listed.
std::vector<DirectoryEntry> list_directory(const std::string& path);

// A regular file bigger than the reader takes.
class FileTooLarge : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole content of a regular file of at most `limit` bytes. Throws
// FileTooLarge for a bigger file and std::runtime_error naming the file for
// anything that is no readable regular file (a FIFO is never opened, so it
// cannot block).
std::string read_text(const std::string& path, std::size_t limit);

// The last part of a path, split the way this platform's file system splits
// it: on Windows a listing joins with '\\' and a user may write '/'.
std::string file_name(const std::string& path);

// The directory that holds the running program, ending with "/".
std::string program_directory();
