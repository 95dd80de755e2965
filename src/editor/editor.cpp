/*
 * Edits a dungeon's rooms as lines of text, with undo, rule checks and a copy to play. An action
 * takes a before copy with touch() or create(), changes the lines and calls finish(), which turns
 * the pending changes into one undo step and writes the recovery copy. Between begin_stroke() and
 * end_stroke(), finish() does nothing, so several actions become one step. undo() and redo() put
 * line lists back through apply(), which bypasses touch() and so records nothing new. Checks run
 * floor by floor, and their results are kept with the text they were made from until that text
 * differs.
 */
#include "editor/editor.hpp"

#include <algorithm>
#include <chrono>
#include <regex>

#include "base/room_text.hpp"
#include "level/check.hpp"
#include "level/room_model.hpp"
#include "level/softlock.hpp"

namespace editor {

namespace {

// Tiles run from 0 to 12 across and 0 to 8 down. The outermost ring is wall, which leaves 1 to 11
// by 1 to 7 for things that stand on a tile.
constexpr int W = 13;
constexpr int H = 9;

bool on_ring(int x, int y) { return x == 0 || y == 0 || x == W - 1 || y == H - 1; }

// What a line of room text asks for; nothing for comments, blanks and lines the reader turns down.
std::optional<RoomLine> describe(const std::string& line) {
    const std::vector<std::string> words = room_text::split(line);
    // The empty test has to come first, since a blank line has no words[0] to look at.
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    try {
        return room_text::describe(words);
    } catch (const std::exception&) {
        // A line the reader throws on counts as nothing here, so one bad line never stops an edit
        // of the rest of the room.
        return std::nullopt;
    }
}

// The keywords whose x and y name the tile they occupy. place() and remove() clear a tile by this
// test, so a keyword missing here would stay behind under the new thing.
bool stands_on_tile(const RoomLine& line) {
    using K = RoomLine::Keyword;
    return line.keyword == K::STAIR || line.keyword == K::PLAYER || line.keyword == K::ENEMY ||
           line.keyword == K::ITEM || line.keyword == K::ENTITY;
}

bool is_door(const RoomLine& line) {
    return line.keyword == RoomLine::Keyword::DOOR || line.keyword == RoomLine::Keyword::BOSSDOOR;
}

// Removes the lines `drop` picks; true if any went.
template <class Pick>
bool erase_lines(std::vector<std::string>& lines, Pick drop) {
    // Lines that describe() gives nothing for are kept, so comments and lines the reader turns
    // down survive edits.
    const auto before = lines.size();
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) {
                                   const auto d = describe(l);
                                   return d && drop(*d);
                               }),
                lines.end());
    return lines.size() != before;
}

// Compares existence and lines only. Differences in on_disk or saved don't count, so saving in the
// middle of a stroke makes no undo step by itself.
bool same(const std::optional<RoomFile>& a, const std::optional<RoomFile>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || a->lines == b->lines;
}

// The first room by name that holds a PLAYER line, else the first room by name, else an empty
// string for a floor without rooms.
std::string first_room(const std::map<std::string, RoomFile>& rooms) {
    for (const auto& [name, r] : rooms)
        for (const std::string& l : r.lines)
            if (const auto d = describe(l); d && d->keyword == RoomLine::Keyword::PLAYER) return name;
    return rooms.empty() ? std::string() : rooms.begin()->first;
}

}  // namespace

// Rows are tested before columns, so the corners belong to the top and bottom walls: (0, 0) is TOP
// and (12, 8) is BOTTOM. Tiles inside the ring have no side.
std::optional<std::string> side_of(int x, int y) {
    if (y == 0) return std::string("TOP");
    if (y == H - 1) return std::string("BOTTOM");
    if (x == 0) return std::string("LEFT");
    if (x == W - 1) return std::string("RIGHT");
    return std::nullopt;
}

Editor::Editor(Dungeon opened) : dungeon(std::move(opened)) {
    // Needs at least one floor, because begin() is dereferenced unchecked. The names are read from
    // the member, as `opened` has been moved from by now.
    const auto& [first_floor, rooms] = *dungeon.floors.begin();
    floor = first_floor;
    room = first_room(rooms);
}

// The result is dereferenced unchecked, so floor and room must always name an existing room.
// go_to() refuses missing rooms, and apply() moves away when the shown room is gone.
RoomFile& Editor::current() { return *dungeon.room(floor, room); }
const RoomFile& Editor::current() const { return *dungeon.room(floor, room); }

// Must be called before a room's lines are changed, since it takes the copy undo goes back to.
// Returns null for a missing or unreadable room, which is how unreadable rooms stay unchanged.
RoomFile* Editor::touch(const std::string& floor_name, const std::string& room_name) {
    RoomFile* r = dungeon.room(floor_name, room_name);
    if (r == nullptr || !r->readable) return nullptr;
    // Only the first touch in a stroke takes a copy. A second one would store a half-edited state
    // as the one to go back to.
    const bool seen = std::any_of(stroke_.begin(), stroke_.end(),
                                  [&](const Change& c) { return c.floor == floor_name && c.name == room_name; });
    if (!seen) stroke_.push_back({floor_name, room_name, *r, std::nullopt});
    return r;
}

void Editor::create(RoomFile made) {
    // The names are copied out first because `made` is moved into the map on the next lines.
    const std::string f = made.floor;
    const std::string n = made.name;
    dungeon.floors[f].emplace(n, std::move(made));
    // An empty `before` makes undo delete the room. Later touches in the same stroke find this
    // entry and leave it so. The name must be free, as emplace would otherwise keep the old room.
    stroke_.push_back({f, n, std::nullopt, std::nullopt});
}

void Editor::finish() {
    // In a stroke the changes stay in stroke_ until end_stroke() clears the flag and calls again.
    if (in_stroke_) return;
    Edit edit;
    for (Change& c : stroke_) {
        // `after` is read here and not at each change, so it holds the result of the whole stroke.
        // A room that no longer exists leaves it empty.
        if (const RoomFile* now = dungeon.room(c.floor, c.name)) c.after = *now;
        // A room whose lines ended as they began is dropped. If none is left there is no undo
        // step, and the redo list survives.
        if (!same(c.before, c.after)) edit.push_back(std::move(c));
    }
    stroke_.clear();
    if (edit.empty()) return;
    undo_.push_back(std::move(edit));
    // The undone edits were made from a state that this new edit has replaced, so they can't be
    // put back on top of it.
    redo_.clear();
    ++revision;
    needs_check = true;
    dungeon.write_recovery();
}

void Editor::begin_stroke() {
    // Loose changes are closed as a step of their own first. With a stroke already open this does
    // nothing, and the new stroke simply continues the old one.
    finish();
    in_stroke_ = true;
}

void Editor::end_stroke() {
    // The flag must go down before finish(), which would otherwise return at once and leave the
    // changes pending.
    in_stroke_ = false;
    finish();
}

// Puts each room of the edit into its `after` state (forward) or its `before` state (back). An
// empty state means the room doesn't exist on that side of the edit, so it is erased.
void Editor::apply(const Edit& edit, bool forward) {
    for (const Change& c : edit) {
        const std::optional<RoomFile>& state = forward ? c.after : c.before;
        RoomFile* there = dungeon.room(c.floor, c.name);
        if (!state) {
            if (there) dungeon.floors[c.floor].erase(c.name);
        } else if (there) {
            // What is on disk stays as it is: only the lines go back.
            there->lines = state->lines;
        } else {
            RoomFile back = *state;
            // The room had left the dungeon, so nothing is assumed about its file. Marked this way
            // it counts as changed, and the next save writes it.
            back.on_disk = false;
            back.saved.clear();
            dungeon.floors[c.floor].emplace(c.name, std::move(back));
        }
    }
    // The designer sees what was undone: the editor goes to a room the edit
    // changed, unless it shows one already (undoing a new room leaves the
    // room it was made from).
    const bool shown = std::any_of(edit.begin(), edit.end(), [&](const Change& c) {
        return c.floor == floor && c.name == room && dungeon.room(c.floor, c.name);
    });
    if (!shown) {
        for (const Change& c : edit) {
            if (dungeon.room(c.floor, c.name)) {
                // go_to() runs end_stroke(), which is harmless here: undo() and redo() have
                // already emptied stroke_, so no edit is recorded in the middle of this one.
                go_to(c.floor, c.name);
                break;
            }
        }
        // Reached with the shown room gone when no room of the edit exists any more. current()
        // must not be left pointing at nothing.
        if (!dungeon.room(floor, room)) go_to(floor, first_room(dungeon.floors[floor]));
    }
    ++revision;
    needs_check = true;
    dungeon.write_recovery();
}

bool Editor::undo() {
    // An open stroke is closed first and becomes an edit, so undo takes back what was just drawn
    // and not the step before it.
    end_stroke();
    if (undo_.empty()) {
        message = "nothing to undo";
        return false;
    }
    Edit edit = std::move(undo_.back());
    undo_.pop_back();
    apply(edit, false);
    redo_.push_back(std::move(edit));
    message = "undone";
    return true;
}

bool Editor::redo() {
    // If an open stroke changed anything, closing it clears redo_, and there is then nothing to
    // redo.
    end_stroke();
    if (redo_.empty()) {
        message = "nothing to redo";
        return false;
    }
    Edit edit = std::move(redo_.back());
    redo_.pop_back();
    apply(edit, true);
    undo_.push_back(std::move(edit));
    message = "redone";
    return true;
}

// Puts the chosen palette kind on a tile. Doors go to place_door(); anything else becomes one line
// that replaces what stood on the tile. Returns false when nothing changed, with a message where
// there is a reason to tell.
bool Editor::place(int x, int y) {
    const Kind& kind = chosen_kind();
    if (!current().readable) {
        message = "this room file cannot be read; the editor leaves it as it is";
        return false;
    }
    if (kind.is_door()) return place_door(x, y, kind);
    if (on_ring(x, y)) {
        message = "only doors go in the wall";
        return false;
    }
    std::string line = kind.keyword;
    if (!kind.sub.empty()) line += " " + kind.sub;
    line += " " + std::to_string(x) + " " + std::to_string(y);
    if (kind.keyword == "STAIR") {
        std::string below = "exit";
        // A count of 0 marks a stair to the next floor; other counts keep "exit". The next floor
        // is the first name after this one, or, on the last floor, its number plus one: "00" gives
        // "01" and "09" gives "10".
        if (kind.count == 0) {
            auto next = dungeon.floors.upper_bound(floor);
            if (next != dungeon.floors.end()) {
                below = next->first;
            } else {
                const int number = std::atoi(floor.c_str()) + 1;
                below = (number < 10 ? "0" : "") + std::to_string(number);
            }
        }
        line += " " + below;
    }
    // The same line is there already, so nothing is touched. Drawing over a tile twice adds no
    // duplicate.
    if (std::find(current().lines.begin(), current().lines.end(), line) != current().lines.end()) return false;
    RoomFile* r = touch(floor, room);
    erase_lines(r->lines, [&](const RoomLine& d) { return stands_on_tile(d) && d.x == x && d.y == y; });
    if (kind.keyword == "PLAYER") {
        // One start a floor: the game enters a floor where its player stands.
        for (auto& [name, other] : dungeon.floors[floor]) {
            const bool has_player = std::any_of(other.lines.begin(), other.lines.end(), [](const std::string& l) {
                const auto d = describe(l);
                return d && d->keyword == RoomLine::Keyword::PLAYER;
            });
            // Skipping rooms without a start keeps them out of the stroke. Those touched share
            // this edit, so one undo brings the old start back as well.
            if (!has_player) continue;
            if (RoomFile* t = touch(floor, name))
                erase_lines(t->lines, [](const RoomLine& d) { return d.keyword == RoomLine::Keyword::PLAYER; });
        }
        r = dungeon.room(floor, room);
    }
    // Added after the loop above, which clears this room's old start too and would remove the new
    // line if it were already in.
    r->lines.push_back(line);
    message.clear();
    finish();
    return true;
}

bool Editor::remove(int x, int y) {
    if (!current().readable) {
        message = "this room file cannot be read; the editor leaves it as it is";
        return false;
    }
    // A click anywhere on a wall means that wall's door, as door lines name a side and not a tile.
    if (on_ring(x, y)) {
        const auto side = side_of(x, y);
        return side && remove_door(*side);
    }
    const bool any = std::any_of(current().lines.begin(), current().lines.end(), [&](const std::string& l) {
        const auto d = describe(l);
        return d && stands_on_tile(*d) && d->x == x && d->y == y;
    });
    if (!any) return false;
    RoomFile* r = touch(floor, room);
    erase_lines(r->lines, [&](const RoomLine& d) { return stands_on_tile(d) && d.x == x && d.y == y; });
    message.clear();
    finish();
    return true;
}

// Removes the door on one wall of the current room and its partner in the room it leads to, both
// in one edit. False when the wall has no door.
bool Editor::remove_door(const std::string& side) {
    std::optional<std::string> target;
    // The target has to be read before the door line is erased, since it is what finds the partner
    // room.
    for (const std::string& l : current().lines)
        if (const auto d = describe(l); d && is_door(*d) && d->word == side) target = d->target;
    if (!target) return false;
    RoomFile* r = touch(floor, room);
    erase_lines(r->lines, [&](const RoomLine& d) { return is_door(d) && d.word == side; });
    // Its partner goes with it, so no door is left leading into a wall.
    const std::string opposite = level::side_named(side)->opposite;
    if (RoomFile* other = dungeon.room(floor, *target); other && other->readable) {
        other = touch(floor, *target);
        // The partner must lead back here: with room12's RIGHT door gone, room13 loses its LEFT
        // door only if that door leads to room12.
        erase_lines(other->lines,
                    [&](const RoomLine& d) { return is_door(d) && d.word == opposite && d.target == room; });
    }
    message.clear();
    finish();
    return true;
}

// Puts a door in the wall and a matching one in the neighbouring room, which is made if missing.
// Everything goes into one edit, so undo takes back both doors and the new room together.
bool Editor::place_door(int x, int y, const Kind& kind) {
    const auto side = side_of(x, y);
    if (!side) {
        message = "doors go in the wall";
        return false;
    }
    const auto place = map_place(room);
    const level::Side& s = *level::side_named(*side);
    // Room names hold one digit for the row and one for the column, so a neighbour must lie within
    // 0 to 9 both ways.
    if (!place || place->first + s.out.x < 0 || place->first + s.out.x > 9 || place->second + s.out.y < 0 ||
        place->second + s.out.y > 9) {
        message = "no room can be made beyond this wall";
        return false;
    }
    const std::string target = room_at(place->first + s.out.x, place->second + s.out.y);
    // A locked door placed on a locked door wants one key more (up to 9, then 1 again).
    int keys = kind.count;
    // Counts up only on a locked door to the same target: 3 keys become 4, and 9 become 9 % 9 + 1
    // = 1. Otherwise the palette's own count is used.
    if (kind.keyword == "DOOR" && kind.count > 0) {
        for (const std::string& l : current().lines)
            if (const auto d = describe(l); d && d->keyword == RoomLine::Keyword::DOOR && d->word == *side &&
                                            d->target == target && d->key_count > 0)
                keys = d->key_count % 9 + 1;
    }
    const auto door_line = [&](const std::string& on_side, const std::string& to) {
        std::string line = kind.keyword + " " + on_side + " " + to;
        if (keys > 0) line += " " + std::to_string(keys);
        return line;
    };
    const std::string here = door_line(*side, target);
    const std::string back = door_line(s.opposite, room);
    RoomFile* other = dungeon.room(floor, target);
    const auto has = [](const RoomFile& f, const std::string& line) {
        return std::find(f.lines.begin(), f.lines.end(), line) != f.lines.end();
    };
    // Nothing to do when the door and its partner stand already; a door into a
    // missing room still gets its room.
    if (has(current(), here) && other && (!other->readable || has(*other, back))) return false;
    RoomFile* r = touch(floor, room);
    // Whatever door was in this wall goes first, open, locked or boss, so the wall ends up with
    // one.
    erase_lines(r->lines, [&](const RoomLine& d) { return is_door(d) && d.word == *side; });
    r->lines.push_back(here);
    if (!other) {
        RoomFile made;
        made.floor = floor;
        made.name = target;
        made.file = target + ".lvl";
        // The new room takes over this room's background and music and starts with just the door
        // back.
        made.lines = {"BACKGROUND " + background(), "MUSIC " + music(), back};
        create(std::move(made));
    } else if (other->readable) {
        other = touch(floor, target);
        // Any door in the facing wall is replaced, even one that led to another room.
        erase_lines(other->lines, [&](const RoomLine& d) { return is_door(d) && d.word == s.opposite; });
        other->lines.push_back(back);
    }
    message.clear();
    finish();
    return true;
}

bool Editor::new_room(int dx, int dy) {
    std::string side = dx < 0 ? "LEFT" : dx > 0 ? "RIGHT" : dy < 0 ? "TOP" : "BOTTOM";
    const level::Side& s = *level::side_named(side);
    const auto place = map_place(room);
    if (!place) {
        message = "this room has no place on the floor map";
        return false;
    }
    // At the map's edge the clamp gives this room itself, as with room19 and dx = 1. The test
    // below lets that through, so that place_door() can refuse it with its own message.
    const std::string target = room_at(std::clamp(place->first + dx, 0, 9), std::clamp(place->second + dy, 0, 9));
    if (dungeon.room(floor, target) && dungeon.room(floor, target) != &current()) {
        message = "there is a room there already: " + target;
        return false;
    }
    const std::size_t was = chosen;
    // The open door of the palette, in the middle of that wall.
    chosen = 3;
    const bool made = place_door(s.centre.x, s.centre.y, palette()[chosen]);
    chosen = was;
    if (made) go_to(floor, target);
    return made;
}

// Replaces the first line that starts with the keyword, or adds one. Setting the word it already
// has returns false and makes no edit.
bool Editor::set_line(const std::string& keyword, const std::string& word) {
    if (!current().readable) return false;
    const std::string line = keyword + " " + word;
    std::vector<std::string>& lines = current().lines;
    const auto old = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
        const auto words = room_text::split(l);
        return !words.empty() && words[0] == keyword;
    });
    if (old != lines.end() && *old == line) return false;
    RoomFile* r = touch(floor, room);
    auto at = std::find_if(r->lines.begin(), r->lines.end(), [&](const std::string& l) {
        const auto words = room_text::split(l);
        return !words.empty() && words[0] == keyword;
    });
    if (at != r->lines.end()) {
        *at = line;
    } else {
        // The first sprite line of a room is its background.
        auto first = std::find_if(r->lines.begin(), r->lines.end(), [](const std::string& l) {
            const auto words = room_text::split(l);
            return !words.empty() && words[0][0] != '#';
        });
        // Goes in before the first line that is neither blank nor a comment, so leading comments
        // stay on top. In a room without such a line it goes to the end.
        r->lines.insert(first, line);
    }
    finish();
    return true;
}

bool Editor::set_background(const std::string& name) { return set_line("BACKGROUND", name); }
bool Editor::set_music(const std::string& name) { return set_line("MUSIC", name); }

std::string Editor::background() const {
    for (const std::string& l : current().lines)
        if (const auto d = describe(l); d && d->keyword == RoomLine::Keyword::BACKGROUND) return d->word;
    // The fallback for a room without a BACKGROUND line. place_door() also writes it into rooms
    // made from this one.
    return "default";
}

std::string Editor::music() const {
    for (const std::string& l : current().lines)
        if (const auto d = describe(l); d && d->keyword == RoomLine::Keyword::MUSIC) return d->word;
    return "levelsoundtrack";
}

void Editor::go_to(const std::string& floor_name, const std::string& room_name) {
    if (!dungeon.room(floor_name, room_name)) return;
    // Closes an open stroke, so changes made before the move are recorded. A missing room returns
    // above and leaves the stroke open.
    end_stroke();
    floor = floor_name;
    room = room_name;
    ++revision;
}

bool Editor::go(int dx, int dy) {
    const auto place = map_place(room);
    if (!place) return false;
    const int x = place->first + dx;
    const int y = place->second + dy;
    if (x < 0 || x > 9 || y < 0 || y > 9 || !dungeon.room(floor, room_at(x, y))) return false;
    go_to(floor, room_at(x, y));
    return true;
}

void Editor::step_room(int by) {
    const auto& rooms = dungeon.floors[floor];
    std::vector<std::string> names;
    for (const auto& [name, r] : rooms) names.push_back(name);
    const auto at = std::find(names.begin(), names.end(), room) - names.begin();
    const auto n = static_cast<std::ptrdiff_t>(names.size());
    // In C++ the remainder of a negative number is negative, so n is added before the second %.
    // One step back from the first of 3 rooms gives (-1 + 3) % 3 = 2, the last.
    go_to(floor, names[static_cast<std::size_t>(((at + by) % n + n) % n)]);
}

void Editor::step_floor(int by) {
    std::vector<std::string> names;
    for (const auto& [name, rooms] : dungeon.floors) names.push_back(name);
    const auto at = std::find(names.begin(), names.end(), floor) - names.begin();
    const auto n = static_cast<std::ptrdiff_t>(names.size());
    const std::string next = names[static_cast<std::size_t>(((at + by) % n + n) % n)];
    // Lands in the room with the new floor's start if there is one.
    go_to(next, first_room(dungeon.floors[next]));
}

void Editor::move_cursor(int dx, int dy) {
    // The cursor may stand on the wall ring, because doors are placed and removed there.
    cursor_x = std::clamp(cursor_x + dx, 0, W - 1);
    cursor_y = std::clamp(cursor_y + dy, 0, H - 1);
}

void Editor::step_palette(int by) {
    const auto n = static_cast<std::ptrdiff_t>(palette().size());
    chosen = static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(chosen) + by) % n + n) % n);
}

// Runs the level rules on one floor and turns their text lines into problems with a room and tile
// where these can be found. It works from its arguments and leaves the editor's state alone.
std::vector<Problem> Editor::check_floor(const Dungeon& dungeon, const std::string& floor_name) {
    // The other floors are there by name only, for the stairs that lead to them.
    level::Floors floors;
    for (const auto& [name, rooms] : dungeon.floors) floors[name];
    std::map<std::string, const RoomFile*> by_file;
    auto& out = floors[floor_name];
    for (const auto& [name, r] : dungeon.floors.at(floor_name)) {
        // An unreadable room is checked from its bytes as they are, not from the reader's lines
        // shown for it.
        out.push_back(level::read_room(floor_name, r.file, r.readable ? r.text() : r.raw));
        by_file[r.file] = &r;
    }
    std::vector<std::string> lines = level::check(floors).lines;
    // The soft-lock search also finds the enemies whose drops a pushed stone would bury.
    for (const std::string& l : level::softlock(floors).lines) lines.push_back(l);
    // Takes apart "floor/file:line: text", the line number being optional: "00/room12.lvl:7: text"
    // gives 00, room12.lvl, 7 and the text.
    static const std::regex IN_ROOM(R"(^([A-Za-z0-9_-]+)/([^:]+?)(?::(\d+))?: (.*)$)");
    static const std::regex ON_FLOOR(R"(^floor ([A-Za-z0-9_-]+): (.*)$)");
    static const std::regex TILE(R"(\((\d+), (\d+)\))");
    static const std::regex ROOM_WORD(R"(\b(room[A-Za-z0-9_-]*))");
    std::vector<Problem> found;
    for (const std::string& line : lines) {
        Problem p;
        std::string rest;
        if (line.rfind("ERROR: ", 0) == 0) {
            rest = line.substr(7);
        } else if (line.rfind("warning: ", 0) == 0) {
            rest = line.substr(9);
            p.error = false;
        } else {
            continue;
        }
        std::smatch m;
        if (std::regex_match(rest, m, IN_ROOM) && m[1] == floor_name && by_file.count(m[2])) {
            p.floor = m[1];
            const RoomFile* r = by_file[m[2]];
            p.room = r->name;
            p.text = m[4];
            // Line numbers of an unreadable file count in its raw bytes, not in `lines`, so they
            // are not used to find a tile.
            if (m[3].matched && r->readable) {
                const auto n = static_cast<std::size_t>(std::stoi(m[3]));
                // Reported lines count from 1. The range test keeps a number beyond the room's
                // lines from indexing outside the vector.
                if (n >= 1 && n <= r->lines.size()) {
                    if (const auto d = describe(r->lines[n - 1]); d && stands_on_tile(*d))
                        p.tile = std::pair{d->x, d->y};
                }
            }
        } else if (std::regex_match(rest, m, ON_FLOOR) && m[1] == floor_name) {
            p.floor = m[1];
            p.text = m[2];
            for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), ROOM_WORD); it != std::sregex_iterator();
                 ++it) {
                // Messages about a whole floor name rooms in running text. The first such word
                // that has a file on this floor becomes the problem's room.
                if (by_file.count(std::string((*it)[1]) + ".lvl")) {
                    p.room = (*it)[1];
                    break;
                }
            }
        } else {
            // Another floor's, or the dungeon's as a whole (said once, below).
            continue;
        }
        // Without a tile from a line number, a "(3, 4)" in the message serves, but only once a
        // room is known, as a tile means nothing without one.
        if (!p.tile && !p.room.empty() && std::regex_search(p.text, m, TILE))
            p.tile = std::pair{std::stoi(m[1]), std::stoi(m[2])};
        found.push_back(std::move(p));
    }
    return found;
}

// Returns the floors whose stored check no longer fits, each with the text to store beside its new
// result.
std::map<std::string, std::string> Editor::stale_floors() const {
    std::map<std::string, std::string> stale;
    for (const auto& [floor_name, rooms] : dungeon.floors) {
        // What the rules look at: every room's text, and the names of the floors.
        std::string seen;
        for (const auto& [name, r] : rooms) seen += r.file + "\n" + (r.readable ? r.text() : r.raw) + "\x1e";
        // The floor names are part of each floor's text because stairs refer to them. Adding or
        // removing a floor therefore makes all floors stale.
        for (const auto& [name, other] : dungeon.floors) seen += name + "\x1f";
        const auto cached = checked_.find(floor_name);
        if (cached == checked_.end() || cached->second.first != seen) stale.emplace(floor_name, std::move(seen));
    }
    return stale;
}

void Editor::take_problems(Checked checked) {
    // Each result comes with the text it was made from. If a room has changed since then,
    // stale_floors() sees the difference and lists the floor again.
    for (auto& [floor_name, found] : checked) checked_[floor_name] = std::move(found);
    // Results of floors that are gone are dropped, or their problems would stay in the list.
    for (auto it = checked_.begin(); it != checked_.end();)
        it = dungeon.floors.count(it->first) ? std::next(it) : checked_.erase(it);
    // The list is rebuilt from the whole cache, so floors that were not checked again keep their
    // problems.
    problems.clear();
    if (!dungeon.floors.count("00")) problems.push_back({"", "", std::nullopt, "there is no floor 00 to start on"});
    for (const auto& [floor_name, found] : checked_)
        problems.insert(problems.end(), found.second.begin(), found.second.end());
}

void Editor::check() {
    const auto start = std::chrono::steady_clock::now();
    Checked checked;
    // Only stale floors are checked, so the time measured here depends on how many floors changed.
    for (auto& [floor_name, seen] : stale_floors())
        checked[floor_name] = {std::move(seen), check_floor(dungeon, floor_name)};
    take_problems(std::move(checked));
    needs_check = false;
    check_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Builds the files for play from the cursor, as file name and text by floor. It works on copies of
// the lines, so the moved start never reaches the dungeon or the undo list.
std::map<std::string, std::vector<std::pair<std::string, std::string>>> Editor::play_copy() const {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> out;
    // The cursor may be on the wall, but the player has to start inside: (0, 8) becomes (1, 7).
    const int x = std::clamp(cursor_x, 1, W - 2);
    const int y = std::clamp(cursor_y, 1, H - 2);
    for (const auto& [floor_name, rooms] : dungeon.floors) {
        for (const auto& [name, r] : rooms) {
            if (!r.readable) {
                out[floor_name].emplace_back(r.file, r.raw);
                continue;
            }
            std::vector<std::string> lines = r.lines;
            if (floor_name == floor) {
                // The floor's usual starts are taken out of its readable rooms, so they don't
                // compete with the one added at the cursor.
                erase_lines(lines, [](const RoomLine& d) { return d.keyword == RoomLine::Keyword::PLAYER; });
                if (name == room) {
                    // Never inside a stone.
                    erase_lines(lines, [&](const RoomLine& d) {
                        return d.keyword == RoomLine::Keyword::ENTITY && d.x == x && d.y == y;
                    });
                    lines.push_back("PLAYER " + std::to_string(x) + " " + std::to_string(y));
                }
            }
            std::string text;
            for (const std::string& l : lines) text += l + "\n";
            out[floor_name].emplace_back(r.file, text);
        }
    }
    return out;
}

}  // namespace editor
