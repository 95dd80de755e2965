#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/dungeon.hpp"
#include "editor/palette.hpp"

// The editing model: the dungeon, where the designer is (floor, room, tile
// cursor, the chosen kind), every edit undoable, and what the level rules
// say of the floor after each edit. Plain C++: no window, no pictures.
namespace editor {

struct Problem {
    std::string floor;
    // The room it concerns, empty for the floor as a whole; the tile, if one.
    std::string room;
    std::optional<std::pair<int, int>> tile;
    std::string text;
    bool error = true;
};

// The rooms one edit changed, as they were before and after (nothing: no room).
struct Change {
    std::string floor;
    std::string name;
    std::optional<RoomFile> before;
    std::optional<RoomFile> after;
};
using Edit = std::vector<Change>;

class Editor {
public:
    static constexpr int CENTRE_X = 6;
    static constexpr int CENTRE_Y = 4;

    // Opens on the dungeon's start room (the first floor's room with the
    // player's start), the cursor on the centre tile; the level rules have
    // not looked yet (needs_check).
    explicit Editor(Dungeon dungeon);

    Dungeon dungeon;
    std::string floor;
    std::string room;
    int cursor_x = CENTRE_X;
    int cursor_y = CENTRE_Y;
    std::size_t chosen = 0;
    // Carried by the player when play starts from here.
    int play_keys = 0;
    int play_boss_keys = 0;
    int play_bombs = 0;
    int play_hearts = 3;

    RoomFile& current();
    const RoomFile& current() const;
    const Kind& chosen_kind() const { return palette()[chosen]; }

    // Every change of the dungeon below is one undoable edit, or one part of
    // a stroke's edit between begin_stroke and end_stroke. Each returns
    // whether anything changed; `message` says why not.
    bool place(int x, int y);
    bool remove(int x, int y);
    void begin_stroke();
    void end_stroke();
    bool undo();
    bool redo();
    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // A room beside the current one (dx, dy one step), doors paired on both sides.
    bool new_room(int dx, int dy);
    bool set_background(const std::string& name);
    bool set_music(const std::string& name);
    std::string background() const;
    std::string music() const;

    // Moving about: to the room beside (false if none), through the floor's rooms, through the floors.
    bool go(int dx, int dy);
    void step_room(int by);
    void step_floor(int by);
    void go_to(const std::string& floor_name, const std::string& room_name);
    void move_cursor(int dx, int dy);
    void step_palette(int by);

    // The level rules over the dungeon as it stands; run after each edit.
    // Only a floor whose rooms (or the floors' names) changed is checked again.
    void check();
    // The same in steps, so the rules can run beside the frames: the floors
    // to check again, each with what it is checked in; the problems of one
    // floor of a dungeon (of a copy, on another thread); and taking them in.
    using Checked = std::map<std::string, std::pair<std::string, std::vector<Problem>>>;
    std::map<std::string, std::string> stale_floors() const;
    static std::vector<Problem> check_floor(const Dungeon& dungeon, const std::string& floor_name);
    void take_problems(Checked checked);
    std::vector<Problem> problems;
    // How long the last check took.
    double check_ms = 0;
    // Set by each edit, taken by whoever runs the check (once per frame at most).
    bool needs_check = true;
    // Bumped by every change of the dungeon, so a drawing knows to follow.
    long long revision = 0;
    std::string message;
    // What stays said until it is mended: a folder that cannot be written, a save that failed.
    std::string warning;

    // The dungeon as play from here sees it: the player's start moved to the
    // cursor's tile of the current room; floor name to rooms' (file, text).
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> play_copy() const;

private:
    // Each floor's problems and the text they were found in.
    Checked checked_;
    bool in_stroke_ = false;
    Edit stroke_;
    std::vector<Edit> undo_;
    std::vector<Edit> redo_;
    // Records the room's state before its first change in this edit.
    RoomFile* touch(const std::string& floor_name, const std::string& room_name);
    void create(RoomFile room);
    void finish();
    void apply(const Edit& edit, bool forward);
    bool set_line(const std::string& keyword, const std::string& word);
    bool place_door(int x, int y, const Kind& kind);
    bool remove_door(const std::string& side);
};

// The door side a wall tile belongs to, if any.
std::optional<std::string> side_of(int x, int y);

}  // namespace editor
