/*
 * Holds a dungeon as lines of text for each room, read from a folder of floors and written back
 * only where something changed. Dungeon::open takes each file through level::read_room and keeps
 * its canonical lines twice, as `lines` to edit and `saved` to compare with. A file it cannot take
 * in stays listed, with `readable` false and the reason in reader_lines. save and write_recovery
 * both go through write_whole, which puts a finished file in place of the old one. The recovery
 * file gathers the changed rooms in one text and is removed once a save reports no problem.
 */
#include "editor/dungeon.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/room_text.hpp"
#include "level/room_model.hpp"

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace editor {

namespace fs = std::filesystem;

namespace {

// As the game's reader: a room file beyond this is no room file.
constexpr std::uintmax_t MAX_FILE_BYTES = 1 << 20;
// The first line of a recovery file must equal this exactly; restore_recovery turns down a file
// that starts in another way.
constexpr const char* RECOVERY_HEADER = "telmarch edit recovery 1";

std::string join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

RoomFile read_room_file(const fs::path& path, const std::string& floor, const std::string& file) {
    RoomFile room;
    room.floor = floor;
    room.file = file;
    room.name = file.substr(0, file.find('.'));
    room.on_disk = true;
    std::error_code error;
    // Asked before reading, so that a huge file is never loaded. The limit is 1048576 bytes, and a
    // file of exactly that size is still read.
    const std::uintmax_t size = fs::file_size(path, error);
    if (error) {
        room.readable = false;
        room.reader_lines.push_back("Cannot read room file " + floor + "/" + file + ": " + error.message());
        return room;
    }
    if (size > MAX_FILE_BYTES) {
        room.readable = false;
        room.reader_lines.push_back("Room file " + floor + "/" + file + " is larger than a room file can be");
        return room;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // `in` has failed when the file could not be opened. An empty file marks `text` as failed, not
    // `in`, and so goes on as a room without text.
    if (!in) {
        room.readable = false;
        room.reader_lines.push_back("Cannot read room file " + floor + "/" + file + ": " + std::strerror(errno));
        return room;
    }
    const std::string bytes = text.str();
    if (room_text::is_utf16(bytes)) {
        room.readable = false;
        room.raw = bytes;
        room.reader_lines.push_back("Cannot read room file " + floor + "/" + file +
                                    ": it is UTF-16 text; room files are UTF-8");
        return room;
    }
    room.raw = bytes;
    const level::Room model = level::read_room(floor, file, bytes);
    // Only lines that cannot be parsed close the room to editing; the other errors are passed over
    // here. The test goes by the wording of the reader's message, so the two have to change
    // together.
    for (const std::string& line : model.errors) {
        if (line.find("Cannot parse line") != std::string::npos) {
            room.readable = false;
            room.reader_lines.push_back(line);
        }
    }
    // Both copies start out canonical, so opening a file that was merely written in another style
    // leaves no difference between them. The bytes as found stay in `raw`.
    room.lines = split_lines(level::canonical(bytes));
    room.saved = room.lines;
    return room;
}

}  // namespace

std::string RoomFile::text() const { return join(lines); }

// A newline ends a line and does not start another: "a\nb\n" gives "a" and "b", while the empty
// line in "a\n\nb" is kept. join puts a newline after each line, the last one too.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One to 64 ASCII letters, digits, _ or -. Without separators, dots or spaces the name is a single
// part of a path, and a single word in a recovery file's "room" line.
bool is_safe_name(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The row comes first in the name: "room42" is x = 2, y = 4. room_at is the reverse and expects
// both numbers from 0 to 9, as it writes one character for each.
std::optional<std::pair<int, int>> map_place(const std::string& room_name) {
    if (room_name.size() != 6 || room_name.rfind("room", 0) != 0) return std::nullopt;
    const char y = room_name[4];
    const char x = room_name[5];
    if (y < '0' || y > '9' || x < '0' || x > '9') return std::nullopt;
    return std::pair{x - '0', y - '0'};
}

std::string room_at(int x, int y) {
    std::string name = "room";
    name += static_cast<char>('0' + y);
    name += static_cast<char>('0' + x);
    return name;
}

Dungeon Dungeon::open(const std::string& dir) {
    Dungeon dungeon;
    dungeon.dir = dir;
    std::error_code error;
    std::vector<std::string> floor_names;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || level::is_dungeon_data_folder(name)) continue;
        if (!is_safe_name(name)) {
            dungeon.left_alone.push_back(name);
            continue;
        }
        floor_names.push_back(name);
    }
    for (const std::string& floor : floor_names) {
        // Makes the entry even if the folder holds no file, so an empty floor folder still counts
        // as a floor.
        auto& rooms = dungeon.floors[floor];
        for (const auto& entry : fs::directory_iterator(fs::path(dir) / floor, error)) {
            const std::string file = entry.path().filename().string();
            if (!entry.is_regular_file()) continue;
            RoomFile room = read_room_file(entry.path(), floor, file);
            // A file whose name is no room name the editor can write is shown but never written.
            if (!is_safe_name(room.name) && room.readable) {
                room.readable = false;
                room.reader_lines.push_back("Room file " + floor + "/" + file +
                                            " has a name the editor does not write");
            }
            rooms.emplace(room.name, std::move(room));
        }
    }
    if (dungeon.floors.empty()) {
        // This room exists only in memory; opening a dungeon writes nothing, and its folder and
        // file are made by save.
        RoomFile first;
        first.floor = "00";
        first.file = "room00.lvl";
        first.name = "room00";
        first.lines = {"BACKGROUND default", "PLAYER 6 4"};
        dungeon.floors["00"].emplace(first.name, first);
    }
    return dungeon;
}

RoomFile* Dungeon::room(const std::string& floor, const std::string& name) {
    auto f = floors.find(floor);
    if (f == floors.end()) return nullptr;
    auto r = f->second.find(name);
    return r == f->second.end() ? nullptr : &r->second;
}

const RoomFile* Dungeon::room(const std::string& floor, const std::string& name) const {
    return const_cast<Dungeon*>(this)->room(floor, name);
}

bool Dungeon::has_changes() const { return !changed_rooms().empty(); }

std::vector<std::pair<std::string, std::string>> Dungeon::changed_rooms() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [floor, rooms] : floors)
        for (const auto& [name, room] : rooms)
            if (room.changed()) out.emplace_back(floor, name);
    return out;
}

std::optional<std::string> write_whole(const std::string& path, const std::string& text, const std::string& temporary) {
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return std::string(std::strerror(errno));
        out << text;
        // Flushed before the test, so that text still in the buffer cannot fail unseen, on a full
        // disk for example.
        out.flush();
        if (!out) {
            // The reason is taken first, because closing and removing the file may change errno.
            const std::string why = std::strerror(errno);
            out.close();
            std::remove(temporary.c_str());
            return why;
        }
    }
#if defined(__unix__)
    // On the disk before the rename: a crash never leaves the name on a half file.
    const int fd = ::open(temporary.c_str(), O_RDONLY);
    if (fd >= 0) {
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced) {
            const std::string why = std::strerror(errno);
            std::remove(temporary.c_str());
            return why;
        }
    }
#endif
    std::error_code error;
    // The temporary file has to be on the same file system as `path`, since a rename cannot cross
    // to another. The old file stays whole until this step.
    fs::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        return error.message();
    }
    return std::nullopt;
}

std::vector<std::string> Dungeon::save() {
    std::vector<std::string> problems;
    for (auto& [floor, rooms] : floors) {
        for (auto& [name, room] : rooms) {
            if (!room.changed()) continue;
            if (!is_safe_name(floor) || !is_safe_name(room.name)) {
                problems.push_back(floor + "/" + room.file + ": not saved, its name would leave the dungeon's folder");
                continue;
            }
            std::error_code error;
            fs::create_directories(fs::path(dir) / floor, error);
            const std::string path = (fs::path(dir) / floor / room.file).string();
            const std::string text = level::canonical(room.text());
            // Beside the floors, not among a floor's rooms: a crash before the rename must not
            // leave a file the game would read as a second room of that name.
            const std::string temporary = (fs::path(dir) / (".saving-" + floor + "-" + room.file)).string();
            if (const auto why = write_whole(path, text, temporary)) {
                problems.push_back(floor + "/" + room.file + ": not saved: " + *why);
                continue;
            }
            // Memory takes over the text just written, so `lines` and `saved` agree with the file.
            // A room that failed has skipped this and is tried again by the next save, and the
            // rooms after it are still written.
            room.lines = split_lines(text);
            room.saved = room.lines;
            room.on_disk = true;
        }
    }
    // After even one failure the recovery copy stays, as it may be the only place on disk with
    // those edits.
    if (problems.empty()) remove_recovery();
    return problems;
}

std::optional<std::string> Dungeon::unwritable() const {
    const std::string probe = (fs::path(dir) / ".telmarch-edit-probe").string();
    {
        // Really making a file also finds what permissions alone do not show, such as a file
        // system mounted read-only.
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        if (!out) return dir + " cannot be written (" + std::strerror(errno) + "): edits cannot be saved";
    }
    std::remove(probe.c_str());
    return std::nullopt;
}

std::string Dungeon::recovery_path() const { return (fs::path(dir) / RECOVERY_FILE).string(); }

void Dungeon::write_recovery() const {
    const auto changed = changed_rooms();
    if (changed.empty()) {
        remove_recovery();
        return;
    }
    std::string text = std::string(RECOVERY_HEADER) + "\n";
    for (const auto& [floor, name] : changed) {
        const RoomFile& r = *room(floor, name);
        // A room with two lines is headed "room 00 room00 room00.lvl 2". The count tells the
        // reader where the room ends, so a line of its text may itself begin with "room".
        text += "room " + floor + " " + r.name + " " + r.file + " " + std::to_string(r.lines.size()) + "\n";
        text += r.text();
    }
    (void)write_whole(recovery_path(), text, recovery_path() + ".saving");
}

void Dungeon::remove_recovery() const {
    std::error_code error;
    fs::remove(recovery_path(), error);
}

bool Dungeon::restore_recovery() {
    std::ifstream in(recovery_path(), std::ios::binary);
    if (!in) return false;
    std::string line;
    if (!std::getline(in, line) || line != RECOVERY_HEADER) return false;
    // Everything is read into this list before the dungeon is touched: a file that breaks off or
    // has a bad heading returns false and changes nothing.
    std::vector<RoomFile> rooms;
    while (std::getline(in, line)) {
        std::istringstream head(line);
        std::string word, floor, name, file;
        std::size_t count = 0;
        if (!(head >> word >> floor >> name >> file >> count) || word != "room") return false;
        if (!is_safe_name(floor) || !is_safe_name(name)) return false;
        RoomFile r;
        r.floor = floor;
        r.name = name;
        r.file = file;
        for (std::size_t i = 0; i < count; ++i) {
            if (!std::getline(in, line)) return false;
            r.lines.push_back(line);
        }
        rooms.push_back(std::move(r));
    }
    for (RoomFile& r : rooms) {
        // A room already there gets only its lines, so `saved` still tells what the file on disk
        // holds and the edits count as unsaved. One that cannot be read is left alone.
        if (RoomFile* there = room(r.floor, r.name)) {
            if (there->readable) there->lines = r.lines;
        } else {
            floors[r.floor].emplace(r.name, std::move(r));
        }
    }
    return true;
}

}  // namespace editor
