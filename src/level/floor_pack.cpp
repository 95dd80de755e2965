/*
 * Turns a floor's room files into one text, the pack, and back, and turns bytes into base64url and
 * back. On the way out, pack_floor gathers a folder into a FloorPack and write_pack makes it text;
 * on the way in, read_pack parses the text and write_floor puts the rooms into a new folder. The
 * name and room checks sit in read_pack, and write_pack runs its own output through it, so both
 * directions hold to the same rules. Whatever breaks a rule ends in a PackRefused that carries the
 * first reason found.
 */
#include "level/floor_pack.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "base/room_text.hpp"
#include "level/room_model.hpp"

namespace level {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view MAGIC = "TELMARCH FLOOR 1";

// A name as a report shows it: quoted, unprintable bytes as \xNN, shortened.
std::string shown(std::string_view name) {
    // The name goes through list_form as a list of one; cutting the first and last character takes
    // off the list's own brackets and leaves the element.
    const std::string list = room_text::list_form({std::string(name)});
    return list.substr(1, list.size() - 2);
}

// Spelled-out ranges keep the answer independent of the locale, and bytes of multi-byte UTF-8
// characters fall outside them.
bool plain_byte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A floor or room file name that names a file of the floor's own folder and
// nothing else: no separator, no "..", no absolute or hidden name, no
// control character, letters, digits, "_", "-" and (for room files) ".".
void check_name(std::string_view name, bool room_file) {
    const char* what = room_file ? "room file name " : "floor name ";
    if (name.empty()) throw PackRefused(std::string(what) + "is empty");
    if (name.size() > MAX_NAME_BYTES)
        throw PackRefused(std::string(what) + shown(name) + " is longer than " + std::to_string(MAX_NAME_BYTES) +
                          " characters");
    // Two dots are refused anywhere, so "a..b" fails too. front() needs the empty check above to
    // have run.
    if (name.find("..") != std::string_view::npos || name.front() == '.')
        throw PackRefused(std::string(what) + shown(name) + " could name a folder above the floor's");
    for (const char c : name) {
        if (plain_byte(c) || (room_file && c == '.')) continue;
        if (c == '/' || c == '\\' || c == ':')
            throw PackRefused(std::string(what) + shown(name) + " names a path, not a file of the floor");
        // A "." in a floor name ends up here, since only room files may hold one.
        throw PackRefused(std::string(what) + shown(name) + " holds a character other than letters, digits, '_', '-'" +
                          (room_file ? " and '.'" : ""));
    }
    if (!room_file && (is_dungeon_data_folder(std::string(name)) || name == "exit" || name == "main_menu"))
        throw PackRefused("floor name " + shown(name) + " is a name the game keeps for itself");
}

// A picture or track a room names is one of the game's own, by its plain name.
void check_data_name(const std::string& room, const char* what, const std::string& name) {
    // An empty name passes, as all_of is true for an empty range: a room without a track is not
    // refused here.
    if (!std::all_of(name.begin(), name.end(), plain_byte))
        throw PackRefused("room " + room + " names the " + what + " " + shown(name) +
                          ", which is not a plain name of the game's");
}

// The room as the game's reader reads it, with the limits of a room file.
// Returns whether the player starts there.
bool check_room(const std::string& floor, const std::string& file, const std::string& text) {
    const std::string room = shown(file);
    if (text.size() > room_text::MAX_FILE_BYTES)
        throw PackRefused("room " + room + " is larger than a room file may be");
    if (room_text::is_utf16(text)) throw PackRefused("room " + room + " is UTF-16 text; room files are UTF-8");
    int line = 1;
    // A "\n" is counted before the test, so the number in the message is that of the line holding
    // the bad byte. "\r" counts as a control character, so a room with CRLF line ends is refused.
    for (const char c : text) {
        if (c == '\n') ++line;
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8
        // letters would pass for control characters.
        if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
            throw PackRefused("room " + room + " line " + std::to_string(line) + " holds a control character");
        if (c == 0x7f)
            throw PackRefused("room " + room + " line " + std::to_string(line) + " holds a control character");
    }
    // The text must already equal its canonical form; it is compared and not quietly rewritten.
    // pack_floor applies canonical() itself, so files on disk may differ from that form.
    if (canonical(text) != text) throw PackRefused("room " + room + " is not in the canonical form of room files");
    const Room read = read_room(floor, file, text);
    if (!read.errors.empty()) throw PackRefused(read.errors.front());
    if (read.things.size() > room_text::MAX_SPRITES)
        throw PackRefused("room " + room + " holds " + std::to_string(read.things.size()) +
                          " sprites; a room holds at most " + std::to_string(room_text::MAX_SPRITES));
    check_data_name(room, "track", read.music);
    bool player = false;
    for (const Thing& thing : read.things) {
        if (thing.kind == "BACKGROUND") check_data_name(room, "picture", thing.sub);
        player = player || thing.kind == "PLAYER";
    }
    return player;
}

// The next line of the pack, without its "\n"; refuses a pack that ends first.
std::string_view take_line(std::string_view& rest) {
    // The line is a view into the caller's text, and rest moves past its "\n". The last line needs
    // its "\n" too: "END" at the very end without one is refused.
    const std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) throw PackRefused("the floor's text ends before its END line: it is cut short");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    return line;
}

}  // namespace

FloorPack read_pack(std::string_view text) {
    if (text.empty()) throw PackRefused("the link holds nothing");
    if (text.size() > MAX_PACK_BYTES)
        throw PackRefused("the floor is larger than the " + std::to_string(MAX_PACK_BYTES / 1024) +
                          " KB a shared floor may be");
    std::string_view rest = text;
    if (take_line(rest) != MAGIC) throw PackRefused("this is no shared floor of Telmarch2 (its first line is wrong)");
    const std::string_view floor_line = take_line(rest);
    // substr stops at the end of a short line instead of throwing, so a line under six characters
    // simply fails the comparison.
    if (floor_line.substr(0, 6) != "FLOOR ") throw PackRefused("the floor's name is missing");
    FloorPack pack;
    pack.floor = std::string(floor_line.substr(6));
    check_name(pack.floor, false);
    std::set<std::string> names;
    bool player = false;
    while (true) {
        const std::string_view line = take_line(rest);
        if (line == "END") break;
        if (line.substr(0, 5) != "ROOM ") throw PackRefused("a line between the rooms is neither ROOM nor END");
        // Tested before the room is added: exactly MAX_PACK_ROOMS rooms are accepted, and the
        // header of one more is refused.
        if (pack.rooms.size() == MAX_PACK_ROOMS)
            throw PackRefused("the floor has more than " + std::to_string(MAX_PACK_ROOMS) +
                              " rooms, the most a shared floor may have");
        const std::string_view header = line.substr(5);
        // Splitting at the last blank leaves any earlier blank in the file name, where check_name
        // refuses it.
        const std::size_t blank = header.rfind(' ');
        if (blank == std::string_view::npos) throw PackRefused("a ROOM line lacks the room's size");
        const std::string file(header.substr(0, blank));
        const std::string_view size_text = header.substr(blank + 1);
        check_name(file, true);
        // Only digits, and at most seven, so the size is 9999999 at most and std::stoul cannot
        // throw. This also keeps out the signs and leading blanks that stoul would accept.
        if (size_text.empty() || size_text.size() > 7 ||
            size_text.find_first_not_of("0123456789") != std::string_view::npos)
            throw PackRefused("room " + shown(file) + " has no size in bytes");
        const std::size_t size = std::stoul(std::string(size_text));
        // Must come before the room is cut out: substr would silently shorten it, and
        // remove_prefix past the end is undefined.
        if (size > rest.size()) throw PackRefused("room " + shown(file) + " is cut short");
        // The game names a room after its file up to the first ".": two files
        // of one name would be one room twice.
        const std::string name = file.substr(0, file.find('.'));
        // "hall.txt" and "hall.old" both give "hall", so the second is refused.
        if (!names.insert(name).second) throw PackRefused("the floor has two rooms named " + shown(name));
        // The room is taken by its byte count, not by looking for an end, so a line reading "END"
        // inside it does not close the pack. The next header follows directly after the last byte.
        const std::string room(rest.substr(0, size));
        rest.remove_prefix(size);
        // check_room stands on the left so that it runs for every room; the other way round, ||
        // would skip the checks after the first room with a player.
        player = check_room(pack.floor, file, room) || player;
        pack.rooms.emplace_back(file, room);
    }
    if (!rest.empty()) throw PackRefused("there is more after the floor's END line");
    if (pack.rooms.empty()) throw PackRefused("the floor has no rooms");
    if (!player) throw PackRefused("no room of the floor has a PLAYER line: nobody could start there");
    // Sorted by file name, so the result does not depend on the order of the rooms in the text.
    std::sort(pack.rooms.begin(), pack.rooms.end());
    return pack;
}

std::string write_pack(const FloorPack& pack) {
    std::string text(MAGIC);
    text += "\nFLOOR " + pack.floor + "\n";
    // A 12-byte room a.txt becomes "ROOM a.txt 12", a line end and those 12 bytes, with no
    // separator after them.
    for (const auto& [file, room] : pack.rooms)
        text += "ROOM " + file + " " + std::to_string(room.size()) + "\n" + room;
    text += "END\n";
    // What cannot be read back is never handed out as a link.
    read_pack(text);
    return text;
}

FloorPack pack_floor(const std::string& dungeon_dir, const std::string& floor) {
    // Checked before the name becomes part of a path. Room names and the number of rooms are left
    // to read_pack, which write_pack calls.
    check_name(floor, false);
    const fs::path folder = fs::path(dungeon_dir) / floor;
    std::error_code error;
    if (!fs::is_directory(folder, error)) throw PackRefused("no floor folder " + folder.string());
    FloorPack pack{floor, {}};
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        // One subfolder is enough to refuse the whole floor; nothing is skipped.
        if (!entry.is_regular_file()) throw PackRefused(entry.path().string() + " is no room file");
        if (entry.file_size() > room_text::MAX_FILE_BYTES)
            throw PackRefused(entry.path().string() + " is larger than a room file may be");
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        pack.rooms.emplace_back(file, canonical(text.str()));
    }
    // directory_iterator gives its entries in no set order; sorting makes the same folder yield
    // the same pack.
    std::sort(pack.rooms.begin(), pack.rooms.end());
    return pack;
}

void write_floor(const FloorPack& pack, const std::string& dungeon_dir) {
    // The pack was read, but its names are checked again where they become paths.
    check_name(pack.floor, false);
    // Every name is checked before the folder is made, so a bad one leaves nothing on disk.
    for (const auto& room : pack.rooms) check_name(room.first, true);
    const fs::path folder = fs::path(dungeon_dir) / pack.floor;
    std::error_code error;
    // An existing but empty folder is accepted and filled.
    if (fs::exists(folder, error) && !fs::is_empty(folder, error))
        throw PackRefused("floor folder " + folder.string() + " is there already: nothing was written");
    fs::create_directories(folder, error);
    if (error) throw PackRefused("cannot make " + folder.string() + ": " + error.message());
    for (const auto& [file, text] : pack.rooms) {
        std::ofstream out(folder / file, std::ios::binary);
        out << text;
        // Flushing here brings out a failed write while it can still be reported; the destructor
        // would swallow it.
        if (!out.flush()) throw PackRefused("cannot write " + (folder / file).string());
    }
}

// Works on its own copy of the pack and points each four-word STAIR line at "exit", a name
// check_name denies to floors: "STAIR 3 4 cellar" becomes "STAIR 3 4 exit".
FloorPack played_alone(FloorPack pack) {
    for (auto& [file, text] : pack.rooms) {
        std::string out;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const std::vector<std::string> words = room_text::split(line);
            if (words.size() == 4 && words[0] == "STAIR") line = words[0] + " " + words[1] + " " + words[2] + " exit";
            // getline drops the "\n", so it is put back; a last line that had none gains one.
            out += line + "\n";
        }
        text = out;
    }
    return pack;
}

namespace {

// A character's place is its six-bit value: "A" is 0, "-" 62, "_" 63.
constexpr char BASE64URL[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string base64url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        // Through unsigned char first, or a byte from 0x80 up could be sign-extended and spoil the
        // bits above it.
        unsigned value = static_cast<unsigned>(static_cast<unsigned char>(bytes[at])) << 16;
        if (at + 1 < bytes.size()) value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1])) << 8;
        if (at + 2 < bytes.size()) value |= static_cast<unsigned char>(bytes[at + 2]);
        // One byte left gives 2 characters, two give 3, three or more give 4; no "=" padding is
        // added. "M" (77) is shifted to 0x4D0000, whose top two six-bit groups are 19 and 16:
        // "TQ".
        const std::size_t chars = std::min<std::size_t>(4, bytes.size() - at + 1);
        for (std::size_t i = 0; i < chars; ++i) out += BASE64URL[(value >> (18 - 6 * i)) & 63];
    }
    return out;
}

std::string from_base64url(std::string_view text) {
    // A single character over a multiple of four carries six bits, too few for a byte, so no
    // encoding has that length.
    if (text.size() % 4 == 1) throw PackRefused("the link is damaged: its length is none base64url has");
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    unsigned value = 0;
    int bits = 0;
    for (const char c : text) {
        const char* at = std::find(BASE64URL, BASE64URL + 64, c);
        if (at == BASE64URL + 64 || c == '\0')
            throw PackRefused("the link is damaged: it holds " + shown(std::string(1, c)) +
                              ", which base64url does not use");
        // Old bits run off the top of the unsigned value, which is harmless: at most the lowest 12
        // are still needed.
        value = (value << 6) | static_cast<unsigned>(at - BASE64URL);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // "TQ" gives 19 * 64 + 16 = 1232 with 12 bits; shifted right by 4 that is 77, "M". The
            // 4 bits left at the end are filler and are dropped.
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

}  // namespace level
