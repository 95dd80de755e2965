#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The dungeon being edited: every room file below the folder, as lines of
// text in the level model's canonical form, and what is on disk.
namespace editor {

struct RoomFile {
    std::string floor;
    // The file name (room12.lvl) and the room's name (room12).
    std::string file;
    std::string name;
    std::vector<std::string> lines;
    // The lines as they stand on disk; a room whose lines differ is unsaved.
    std::vector<std::string> saved;
    bool on_disk = false;
    // A file the editor cannot read (UTF-16, too large, unreadable, or with
    // lines the game's reader turns down) is shown with its reader's lines
    // and never changed or written.
    bool readable = true;
    std::vector<std::string> reader_lines;
    // An unreadable file's bytes, as they are, for play from here.
    std::string raw;

    bool changed() const { return readable && (!on_disk || lines != saved); }
    std::string text() const;
};

// A room name the editor may make a file of: letters, digits, "_" and "-"
// only, so no name can reach outside the dungeon's folder.
bool is_safe_name(const std::string& name);

// roomYX: the room's place on the floor map (column x, row y), if it has one.
std::optional<std::pair<int, int>> map_place(const std::string& room_name);
std::string room_at(int x, int y);

class Dungeon {
public:
    // Reads every floor folder below `dir` (not img/ and sound/); a folder
    // without floors gets floor 00 with one room holding the player's start.
    static Dungeon open(const std::string& dir);

    std::string dir;
    // Floor name to its rooms, by room name.
    std::map<std::string, std::map<std::string, RoomFile>> floors;
    // Folders below `dir` whose names the editor does not write (blanks, dots,
    // letters beyond ASCII): left as they are, and said.
    std::vector<std::string> left_alone;

    RoomFile* room(const std::string& floor, const std::string& name);
    const RoomFile* room(const std::string& floor, const std::string& name) const;
    bool has_changes() const;
    // The changed rooms (floor, name).
    std::vector<std::pair<std::string, std::string>> changed_rooms() const;

    // Writes every changed room in canonical form, each to a temporary file
    // that is then renamed over it; returns the problems (empty: all saved).
    std::vector<std::string> save();
    // Whether the folder takes a new file; the reason if not.
    std::optional<std::string> unwritable() const;

    // The recovery copy: every unsaved room's lines, kept beside the floors
    // while there are unsaved changes.
    std::string recovery_path() const;
    void write_recovery() const;
    void remove_recovery() const;
    // Puts the recovery copy's rooms in; false when there is none or it is damaged.
    bool restore_recovery();

    static constexpr const char* RECOVERY_FILE = ".telmarch-edit-recovery";
};

// Writes `text` to `path` by the temporary file `temporary` (on the same
// disk), flushed to the disk and renamed over it; the reason when it could not.
std::optional<std::string> write_whole(const std::string& path, const std::string& text, const std::string& temporary);

std::vector<std::string> split_lines(const std::string& text);

}  // namespace editor
