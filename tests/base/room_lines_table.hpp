#pragma once

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

// The table of room lines (tests/data/room_lines.tsv): room-file lines with
// what the game gives for each. The game's reader (tests/base) and the level
// rules' reader (tests/level) are both held to it.

struct RoomLineCase {
    int row = 0;
    std::string line;    // the bytes of one room file
    std::string gives;   // "sprite CLASS X Y", "music NAME", "report" or "nothing"
    std::string report;  // what is printed for a "report" line
};

// \t \r \\ and \xNN stand for a tab, a carriage return, a backslash and any byte.
inline std::string unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (next == 't' || next == 'r' || next == '\\') {
            out += next == 't' ? '\t' : next == 'r' ? '\r' : '\\';
            ++i;
        } else if (next == 'x' && i + 3 < text.size()) {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            throw std::invalid_argument("unknown escape in " + text);
        }
    }
    return out;
}

// Rows with a tab are cases; the others are notes.
inline std::vector<RoomLineCase> read_table(const std::string& path) {
    std::ifstream file(path);
    std::vector<RoomLineCase> cases;
    std::string row;
    for (int number = 1; std::getline(file, row); ++number) {
        const std::size_t tab = row.find('\t');
        if (tab == std::string::npos) continue;
        const std::size_t second = row.find('\t', tab + 1);
        RoomLineCase one;
        one.row = number;
        one.line = unescape(row.substr(0, tab));
        one.gives = row.substr(tab + 1, second == std::string::npos ? std::string::npos : second - tab - 1);
        if (second != std::string::npos) one.report = unescape(row.substr(second + 1));
        cases.push_back(one);
    }
    return cases;
}
