/*
 * Reads room files into Room values, noting problems as errors and warnings instead of stopping at
 * the first. load finds the floors and picture and sound folders, and hands each file's text to
 * read_room. That splits it into lines, lets room_text::describe judge the words, and has add
 * store the result. room_grids draws loaded rooms as text, while canonical works on raw text alone
 * and tidies its spacing without checking what the lines mean.
 */
#include "level/room_model.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/room_text.hpp"

namespace level {

namespace fs = std::filesystem;

namespace {

// In each row the third tile is the second moved one step against the last pair, so it lies just
// inside the room: for TOP, (6,0) less (0,-1) is (6,1).
constexpr std::array<Side, 4> SIDES = {{
    {"TOP", {5, 0}, {6, 0}, {6, 1}, "BOTTOM", {0, -1}},
    {"BOTTOM", {5, 8}, {6, 8}, {6, 7}, "TOP", {0, 1}},
    {"LEFT", {0, 3}, {0, 4}, {1, 4}, "RIGHT", {-1, 0}},
    {"RIGHT", {12, 3}, {12, 4}, {11, 4}, "LEFT", {1, 0}},
}};

// Tells a misspelt keyword from a known one with an unknown kind, since describe gives back
// nothing for either. A keyword added here may also need a case in used_words and why_not.
const std::vector<std::string> KEYWORDS = {"BACKGROUND", "DOOR", "BOSSDOOR", "STAIR", "PLAYER",
                                           "ENEMY",      "ITEM", "ENTITY",   "GHOST", "MUSIC"};

// How many words each keyword uses; the game ignores the rest.
std::size_t used_words(const std::string& keyword) {
    // This is the most a line uses, not the least it needs: a door uses four words, but why_not
    // asks for only three.
    if (keyword == "BACKGROUND" || keyword == "MUSIC") return 2;
    if (keyword == "PLAYER") return 3;
    return 4;
}

std::string in_quotes(const std::string& word) { return "'" + word + "'"; }

// Why the game's reader turns a line down, in a designer's words.
std::string why_not(const std::vector<std::string>& words, const std::exception& e) {
    // Blames a missing word first, as the reader's own message says less to a designer: "PLAYER 3"
    // has two words of three and gives "PLAYER needs x and y". A line that is long enough keeps
    // the exception's text.
    const std::string& keyword = words[0];
    const auto need = [&](std::size_t n, const char* what) -> std::optional<std::string> {
        if (words.size() < n) return keyword + " needs " + what;
        return std::nullopt;
    };
    std::optional<std::string> short_line;
    if (keyword == "BACKGROUND" || keyword == "MUSIC") short_line = need(2, "a name");
    if (keyword == "DOOR" || keyword == "BOSSDOOR") short_line = need(3, "a side and a room name");
    if (keyword == "STAIR") short_line = need(4, "x, y and a floor name");
    if (keyword == "PLAYER") short_line = need(3, "x and y");
    if (keyword == "ENEMY" || keyword == "ITEM" || keyword == "ENTITY" || keyword == "GHOST")
        short_line = need(4, "a kind, x and y");
    return short_line ? *short_line : std::string(e.what());
}

Thing thing(const std::string& kind, const std::string& sub, Tile at, int line) {
    Thing t;
    t.kind = kind;
    t.sub = sub;
    t.at = at;
    t.line = line;
    return t;
}

bool exists(const std::string& path) {
    // The form with an error code returns false where the plain one would throw, so an unreadable
    // path is reported as a missing file.
    std::error_code ec;
    return fs::exists(path, ec);
}

// Puts what the line gives into the room; false for a line the checker
// rejects on its own (a door side the game does not know).
bool add(Room& room, const std::vector<std::string>& words, const RoomLine& line, int no, const DataFolders& data) {
    const std::string& keyword = words[0];
    if (keyword == "MUSIC") {
        // A later MUSIC line replaces an earlier one. An empty data.sound means no folder was
        // found, and the check is skipped; data.img works the same way below.
        room.music = line.word;
        if (!data.sound.empty() && !exists(data.sound + "/" + line.word + ".ogg"))
            room.error("music file sound/" + line.word + ".ogg is missing: the game refuses to start", no);
    } else if (keyword == "BACKGROUND") {
        const std::string picture = data.img + "/room/room_" + line.word + ".png";
        if (!data.img.empty() && !exists(picture)) room.error("picture " + picture + " does not exist", no);
        room.things.push_back(thing("BACKGROUND", line.word, {0, 0}, no));
    } else if (keyword == "DOOR" || keyword == "BOSSDOOR") {
        const Side* side = side_named(line.word);
        if (side == nullptr) {
            room.error("door side " + in_quotes(line.word) + " is none of TOP BOTTOM LEFT RIGHT", no);
            return false;
        }
        // Errors about key counts do not drop the door: it is still stored, so later checks see
        // the room as written.
        if (line.key_count < 0) room.error("negative key count", no);
        if (keyword == "BOSSDOOR" && line.key_count == 0)
            room.error("a boss door with key count 0 shuts for a player who holds a boss key", no);
        Thing door{keyword, line.word, side->anchor, no, line.target, line.key_count, side->centre, side->front};
        // doors holds at most one door for each side, and a second one takes the place of the
        // first. things keeps both, so of finds two where door finds the last.
        auto same =
            std::find_if(room.doors.begin(), room.doors.end(), [&](const Thing& d) { return d.sub == line.word; });
        if (same != room.doors.end()) {
            room.error("second door in the " + line.word + " wall", no);
            *same = door;
        } else {
            room.doors.push_back(door);
        }
        room.things.push_back(door);
    } else if (keyword == "STAIR") {
        // The floor name goes into both sub and target, so of can pick out stairs by where they
        // lead.
        Thing stair = thing("STAIR", line.target, {line.x, line.y}, no);
        stair.target = line.target;
        room.things.push_back(stair);
    } else {
        room.things.push_back(thing(keyword, line.word, {line.x, line.y}, no));
    }
    return true;
}

}  // namespace

const Side* side_named(const std::string& name) {
    for (const Side& side : SIDES)
        if (name == side.name) return &side;
    return nullptr;
}

// An empty sub matches every kind of that keyword. The pointers lead into things and are good only
// until it changes.
std::vector<const Thing*> Room::of(const std::string& kind, const std::string& sub) const {
    std::vector<const Thing*> out;
    for (const Thing& t : things)
        if (t.kind == kind && (sub.empty() || t.sub == sub)) out.push_back(&t);
    return out;
}

const Thing* Room::door(const std::string& side) const {
    for (const Thing& d : doors)
        if (d.sub == side) return &d;
    return nullptr;
}

std::string Room::where(int line) const {
    std::string out = floor;
    out += '/';
    out += file;
    if (line) {
        out += ':';
        out += std::to_string(line);
    }
    out += ": ";
    return out;
}

void Room::error(const std::string& message, int line) { errors.push_back(where(line) + message); }

void Room::warn(const std::string& message, int line) { warnings.push_back(where(line) + message); }

Room read_room(const std::string& floor, const std::string& file, std::string_view text, const DataFolders& data) {
    Room room;
    room.floor = floor;
    room.file = file;
    // Cut at the first dot, so "room03.lvl" becomes "room03"; a name without a dot is kept whole.
    room.name = file.substr(0, file.find('.'));
    // Line numbers count every line, blank and comment lines too.
    int no = 0;
    std::string_view rest = text;
    static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    // The mark is taken off before splitting, or it would arrive as part of the first line.
    if (rest.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) rest.remove_prefix(BYTE_ORDER_MARK.size());
    while (true) {
        const std::size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
        const std::string_view one = rest.substr(0, end);
        ++no;
        const std::vector<std::string> words = room_text::split(one);
        if (!words.empty() && words[0][0] != '#') {
            std::optional<RoomLine> line;
            bool read = true;
            try {
                // Three outcomes: an exception for a line that cannot be read, nothing for a
                // keyword or kind describe does not know, or the parsed line. GHOST is the known
                // keyword for which nothing is no error.
                line = room_text::describe(words);
            } catch (const std::exception& e) {
                room.error("Cannot parse line: '" + room_text::list_form(words) + "' (" + why_not(words, e) + ")", no);
                read = false;
            }
            const std::string& keyword = words[0];
            const bool known = std::find(KEYWORDS.begin(), KEYWORDS.end(), keyword) != KEYWORDS.end();
            // The failure is already recorded. This empty branch keeps such a line from being
            // reported again as unknown, since line is unset here too.
            if (!read) {
            } else if (!line && !known) {
                room.error("unknown keyword " + in_quotes(keyword) + ": the game skips this line silently", no);
            } else if (!line && keyword != "GHOST") {
                room.error(
                    "unknown " + keyword + " kind " + in_quotes(words[1]) + ": the game skips this line silently", no);
            } else {
                if (!line) {
                    room.ghosts.push_back({words[1], room_text::to_int(words[2]), room_text::to_int(words[3]), no});
                }
                // The order of the test matters: a ghost has no parsed line, so add must not be
                // reached with it. When add returns false, the line gets no warning about extra
                // words and cannot become first_keyword.
                if (!line || add(room, words, *line, no, data)) {
                    // "PLAYER 3 4 5" has four words where three are used, so the warning quotes
                    // 'PLAYER 3 4'.
                    if (words.size() > used_words(keyword)) {
                        std::string used;
                        for (std::size_t i = 0; i < used_words(keyword); ++i) used += (i ? " " : "") + words[i];
                        room.warn("tokens after " + in_quotes(used) + " are ignored by the game", no);
                    }
                    if (!room.first_keyword && keyword != "MUSIC" && keyword != "GHOST") room.first_keyword = keyword;
                }
            }
        }
        if (end == rest.size()) break;
        rest.remove_prefix(end + (rest.compare(end, 2, "\r\n") == 0 ? 2 : 1));
    }
    return room;
}

bool is_dungeon_data_folder(const std::string& name) { return name == "img" || name == "sound"; }

Floors load(const std::string& level_dir) {
    const fs::path levels = fs::absolute(level_dir).lexically_normal();
    // A path written with a closing slash has no file name after normalising, so its parent is the
    // level folder itself and one more step up is needed to reach the folder holding img and
    // sound.
    const fs::path res = (levels.has_filename() ? levels : levels.parent_path()).parent_path();
    DataFolders data;
    if (fs::is_directory(res / "img")) data.img = (res / "img").string();
    if (fs::is_directory(res / "sound")) data.sound = (res / "sound").string();
    Floors floors;
    for (const auto& entry : fs::directory_iterator(levels)) {
        const std::string floor = entry.path().filename().string();
        if (!entry.is_directory() || is_dungeon_data_folder(floor)) continue;
        std::vector<std::string> files;
        for (const auto& room : fs::directory_iterator(entry.path())) files.push_back(room.path().filename().string());
        // A directory is listed in no promised order; sorting makes rooms and messages come out
        // the same each time.
        std::sort(files.begin(), files.end());
        std::vector<Room>& rooms = floors[floor];
        for (const std::string& file : files) {
            // Binary mode keeps the line breaks as they are in the file, for read_room to count.
            std::ifstream in(entry.path() / file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            rooms.push_back(read_room(floor, file, text.str(), data));
        }
    }
    return floors;
}

std::vector<std::string> room_grids(const Floors& floors) {
    static const std::map<std::string, char> CHARS = {
        {"ENTITY STONE", 'S'}, {"ENTITY BREAKABLE", 'B'}, {"ENTITY MOVEABLE", 'M'}, {"ITEM KEY", 'k'},
        {"ITEM BOSSKEY", 'K'}, {"ITEM HPUP", 'h'},        {"ITEM DMGUP", 'd'},      {"ITEM SPDUP", 'f'},
        {"ITEM BOMB", 'b'},    {"ENEMY SABER", 's'},      {"ENEMY ARCHER", 'a'},    {"ENEMY SHIELDER", 'z'},
    };
    std::vector<std::string> lines;
    for (const auto& [floor, rooms] : floors) {
        std::vector<const Room*> sorted;
        for (const Room& r : rooms) sorted.push_back(&r);
        // Sorting files is not the same as sorting names: "a-b.lvl" comes before "a.lvl", but "a"
        // before "a-b". Being stable, the sort leaves rooms with equal names in file order.
        std::stable_sort(sorted.begin(), sorted.end(), [](const Room* a, const Room* b) { return a->name < b->name; });
        for (const Room* r : sorted) {
            std::vector<std::string> grid(H, std::string(W, '.'));
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (on_ring({x, y})) grid[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
            const auto at = [&](Tile t) -> char& {
                return grid[static_cast<std::size_t>(t.y)][static_cast<std::size_t>(t.x)];
            };
            // A door shows its key count as one digit: 3 gives '3', 12 is cut to '9', and 0 or
            // less gives '='.
            for (const Thing& d : r->doors)
                at(d.centre) = d.kind == "BOSSDOOR" ? 'B'
                               : d.count <= 0       ? '='
                               : d.count > 9        ? '9'
                                                    : static_cast<char>('0' + d.count);
            // Drawn after the ring and the doors, in file order, so the last thing on a tile is
            // the one seen. Kinds without a letter in CHARS leave the tile as it was.
            for (const Thing& t : r->things) {
                if (t.kind == "BACKGROUND" || t.kind == "DOOR" || t.kind == "BOSSDOOR") continue;
                if (t.kind == "PLAYER") at(t.at) = 'P';
                else if (t.kind == "STAIR") at(t.at) = t.target == "exit" ? 'X' : 'T';
                else if (CHARS.count(t.kind + " " + t.sub)) at(t.at) = CHARS.at(t.kind + " " + t.sub);
            }
            lines.push_back(floor + "/" + r->name + " " + r->music);
            lines.insert(lines.end(), grid.begin(), grid.end());
            for (const Thing& d : r->doors)
                lines.push_back("door " + d.sub + " " + d.kind + " " + d.target + " " + std::to_string(d.count));
            lines.push_back("");
        }
    }
    return lines;
}

// "\nPLAYER  3 4\r\n\r\n\r\nMUSIC a" becomes "PLAYER 3 4\n\nMUSIC a\n": one space between words,
// one empty line for a run of them, and a line feed after every line.
std::string canonical(std::string_view text) {
    static constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) text.remove_prefix(BYTE_ORDER_MARK.size());
    std::string out;
    bool blank_before = false;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view one = text.substr(0, end);
        // Moving text on does not harm one, which still views the caller's characters.
        text.remove_prefix(end == text.size() ? end : end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1));
        const std::vector<std::string> words = room_text::split(one);
        if (words.empty()) {
            // The empty line is only remembered here and written once another line follows, so
            // none is left at the end; with out still empty there is none at the start either.
            blank_before = !out.empty();
            continue;
        }
        if (blank_before) out += "\n";
        blank_before = false;
        if (words[0][0] == '#') {
            // A comment keeps its own spacing: it may be a drawing.
            const std::size_t first = one.find('#');
            std::size_t last = one.size();
            // Only the blanks around the comment are cut, since first already skips those in front
            // of the '#'.
            while (last > first && std::string_view(" \t\r\n\v\f").find(one[last - 1]) != std::string_view::npos)
                --last;
            out += one.substr(first, last - first);
        } else {
            for (std::size_t i = 0; i < words.size(); ++i) out += (i ? " " : "") + words[i];
        }
        out += "\n";
    }
    return out;
}

}  // namespace level
