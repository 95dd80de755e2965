/*
 * Paints the whole editor picture from the editing model and tells which part of it a point falls
 * on. A frame first settles the layout for the screen's size; sprites, icons and texts are made to
 * fit it and kept between frames, and a new size drops them all. Painting goes from back to front:
 * room, problem outlines, cursor, left column, status lines, panels. Drawing and hit testing read
 * the same Layout, so a click lands on what was drawn there.
 */
#include "editor/view.hpp"

#include <algorithm>

#include "base/res.hpp"
#include "base/room.hpp"
#include "base/sprite.hpp"
#include "base/room_text.hpp"

namespace editor {

namespace {

constexpr int W = 13;
constexpr int H = 9;
constexpr Color PANEL{34, 30, 44, 255};
constexpr Color CELL{58, 52, 72, 255};
constexpr Color CHOSEN{240, 200, 80, 255};
constexpr Color TEXT{235, 230, 215, 255};
constexpr Color DIM{160, 150, 170, 255};
constexpr Color ERROR_RED{235, 60, 50, 255};
constexpr Color WARNING{240, 160, 40, 255};
constexpr Color GOOD{110, 210, 110, 255};
constexpr Color CURSOR{255, 255, 255, 255};
constexpr Color ROOM_ON_MAP{110, 100, 130, 255};
constexpr Color HERE{240, 200, 80, 255};

// The right and bottom edges are outside, so rectangles that touch never both claim a point, and
// one with no width or height holds none.
bool contains(const Rect& r, int x, int y) { return x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h; }

void outline(Picture& screen, Rect r, Color color, int thick) {
    screen.fill(color, {{r.x, r.y, r.w, thick},
                        {r.x, r.y + r.h - thick, r.w, thick},
                        {r.x, r.y, thick, r.h},
                        {r.x + r.w - thick, r.y, thick, r.h}});
}

}  // namespace

// Integer arithmetic throughout. At 1280 by 720 the tile is min(870 / 13, 604 / 9) = 66, the room
// starts at x = 1280 - 858 = 422, and the left column gets a pad of 7 and palette cells of (422 -
// 14) / 6 = 68.
Layout Layout::of(int width, int height) {
    Layout l;
    l.width = width;
    l.height = height;
    l.tile = std::max(8, std::min(width * 68 / 100 / W, height * 84 / 100 / H));
    l.room_x = width - W * l.tile;
    const int column = l.room_x;
    const int pad = std::max(2, column / 60);
    l.cell = (column - 2 * pad) / l.palette_columns;
    // Three rows of six hold exactly the 18 kinds. A longer palette needs another row here, or the
    // extra kinds fall outside the rectangle that hit() tests.
    const int rows = 3;
    l.palette = {pad, pad, l.cell * l.palette_columns, l.cell * rows};
    const int line = std::max(12, height / 28);
    // One line height is left free between the palette and this line, where draw() writes the
    // chosen kind's label.
    l.background_line = {pad, l.palette.y + l.palette.h + line + pad, column - 2 * pad, line};
    l.music_line = {pad, l.background_line.y + line, column - 2 * pad, line};
    l.counts_line = {pad, l.music_line.y + line, column - 2 * pad, line};
    const int map_top = l.counts_line.y + line + pad;
    l.map_cell = std::max(2, std::min((column - 2 * pad) / 10, (height - map_top - pad) / 10));
    l.map = {pad, map_top, l.map_cell * 10, l.map_cell * 10};
    l.status = {l.room_x, H * l.tile, W * l.tile, height - H * l.tile};
    return l;
}

// A point on no part stays None. The divisions come after the bounds tests, and a cell of size 0
// gives a rectangle that contains nothing, so none of them divides by zero.
Hit Layout::hit(int x, int y) const {
    Hit h;
    if (x >= room_x && x < room_x + W * tile && y >= 0 && y < H * tile) {
        h.kind = Hit::Kind::Tile;
        h.x = (x - room_x) / tile;
        h.y = y / tile;
    } else if (contains(palette, x, y)) {
        // Row times six plus column: with cells of 68 starting at 7, the point (150, 80) is in row
        // 1, column 2, so index 8. An index past the last kind stays None.
        const auto index =
            static_cast<std::size_t>(((y - palette.y) / cell) * palette_columns + (x - palette.x) / cell);
        if (index < editor::palette().size()) {
            h.kind = Hit::Kind::Palette;
            h.index = index;
        }
    } else if (contains(background_line, x, y)) {
        h.kind = Hit::Kind::Background;
    } else if (contains(music_line, x, y)) {
        h.kind = Hit::Kind::Music;
    } else if (contains(counts_line, x, y)) {
        h.kind = Hit::Kind::PlayCounts;
    } else if (contains(map, x, y)) {
        h.kind = Hit::Kind::MapRoom;
        h.x = (x - map.x) / map_cell;
        h.y = (y - map.y) / map_cell;
    }
    return h;
}

Viewport Layout::viewport() const {
    // The sprites place themselves right of a strip as wide as the left column, as beside the game's sidebar.
    // The room is 9 tiles high; below it the editor writes what the rules say.
    return Viewport{{width, H * tile}, tile, room_x, tile / 50.0};
}

// Everything dropped here was made for the old size. An empty room_key_ equals no real key, since
// those contain a slash, so make_room() builds the sprites again under the new viewport.
void View::lay_out(int width, int height) {
    if (layout_.width == width && layout_.height == height) return;
    layout_ = Layout::of(width, height);
    Sprite::_update_render_context(layout_.viewport());
    texts_.clear();
    fonts_.clear();
    room_key_.clear();
    icons_.clear();
}

// Renders a text once per size and colour and keeps the picture. The key holds red and green but
// not blue, so text colours have to differ in one of those two. The reference points into the
// cache, which a later call may empty once it has passed 400 entries, so use it before asking for
// another text.
const Picture& View::text(const std::string& words, int size, Color color) {
    const auto key = std::pair{words + "\x1f" + std::to_string(color.r) + "," + std::to_string(color.g), size};
    auto found = texts_.find(key);
    if (found != texts_.end()) return found->second;
    if (texts_.size() > 400) texts_.clear();
    auto font = fonts_.find(size);
    if (font == fonts_.end()) font = fonts_.emplace(size, Font(res::FONT_DIR + "Game_font.ttf", size)).first;
    return texts_.emplace(key, font->second.render(words.empty() ? " " : words, color)).first->second;
}

// A width of 0 sets no limit. Otherwise each pass trades the last four characters, an earlier
// tilde among them, for one tilde: "background" becomes "backgr~", then "bac~", where it stops
// even if that is still too wide.
void View::write(Picture& screen, const std::string& words, int x, int y, int size, Color color, int width) {
    std::string shown = words;
    const Picture* p = &text(shown, size, color);
    // Cut to the room there is, a few characters at a time.
    while (width > 0 && p->width() > width && shown.size() > 4) {
        shown = shown.substr(0, shown.size() - 4) + "~";
        p = &text(shown, size, color);
    }
    screen.draw(*p, x, y);
}

// Parses again just when the room or its text differs from the last build, so an edit shows in the
// next frame and an idle frame costs no parsing.
void View::make_room(const RoomFile& room) {
    const std::string key = room.floor + "/" + room.name;
    const std::string now = room.readable ? room.text() : std::string();
    if (key == room_key_ && now == room_text_ && !sprites_.empty()) return;
    room_key_ = key;
    room_text_ = now;
    sprites_ = Sprites();
    bool has_background = false;
    for (const std::string& line : room.lines) {
        const auto words = room_text::split(line);
        if (words.empty() || words[0][0] == '#') continue;
        try {
            if (SpritePtr s = Room::parse(words)) {
                // Set only once the line has parsed: a room whose BACKGROUND line throws, or gives
                // no sprite, still gets the default below.
                has_background = has_background || words[0] == "BACKGROUND";
                sprites_.append(s);
            }
        } catch (const std::exception&) {
            // Shown as the level rules' problem with that line.
        }
    }
    if (!has_background) sprites_.append(Room::parse({"BACKGROUND", "default"}));
}

// Each icon is the picture of a sprite parsed from a made-up room line, whose tile 1 1, side TOP
// and room00 are mere fillers. Runs again only after lay_out() has emptied icons_.
void View::make_icons() {
    if (!icons_.empty()) return;
    for (const Kind& k : palette()) {
        std::vector<std::string> words;
        if (k.is_door()) {
            words = {k.keyword, "TOP", "room00", std::to_string(k.count)};
        } else if (k.keyword == "STAIR") {
            words = {"STAIR", "1", "1", k.count ? "exit" : "01"};
        } else if (k.keyword == "PLAYER") {
            words = {"PLAYER", "1", "1"};
        } else {
            words = {k.keyword, k.sub, "1", "1"};
        }
        Picture icon;
        try {
            if (SpritePtr s = Room::parse(words)) icon = s->image();
        } catch (const std::exception&) {}
        const int side = layout_.cell - 4;
        // The longer side fills the cell less a margin and the other keeps the proportion: with
        // side 64, a 50 by 100 picture becomes 32 by 64. The lower bound of 1 keeps a very thin
        // picture from shrinking to nothing.
        if (icon && side > 0) {
            const int w = icon.width() >= icon.height() ? side : side * icon.width() / std::max(1, icon.height());
            const int h = icon.width() >= icon.height() ? side * icon.height() / std::max(1, icon.width()) : side;
            icon = icon.scaled(std::max(1, w), std::max(1, h));
        }
        // Pushed even when empty, since draw() looks icons up by the kind's index.
        icons_.push_back(icon);
    }
}

void View::draw(Picture& screen, const Editor& editor, bool help, const std::vector<std::string>& dialog,
                bool checking) {
    lay_out(screen.width(), screen.height());
    const Layout& l = layout_;
    const int small = std::max(9, l.height / 40);
    screen.fill(PANEL);
    // The room as the game draws it.
    const RoomFile& room = editor.current();
    make_room(room);
    for (const SpritePtr& sprite : sprites_.by_z_index()) {
        const Picture picture = sprite->image();
        const auto at = sprite->rect();
        if (picture && at) screen.draw(picture, at->x, at->y);
    }
    // The problems of this room on their tiles.
    std::vector<const Problem*> here;
    std::vector<const Problem*> on_floor;
    for (const Problem& p : editor.problems) {
        if (!p.floor.empty() && p.floor != editor.floor) continue;
        on_floor.push_back(&p);
        if (p.room == editor.room) here.push_back(&p);
        if (p.room == editor.room && p.tile)
            outline(screen, l.tile_rect(p.tile->first, p.tile->second), p.error ? ERROR_RED : WARNING,
                    std::max(2, l.tile / 12));
    }
    if (!room.readable) {
        // Painted over the sprites and problem outlines, which are already there; the cursor comes
        // later and stays visible.
        screen.fill(PANEL, {{l.room_x, 0, W * l.tile, H * l.tile}});
        int y = l.tile;
        write(screen, "This room file cannot be read; it is left as it is:", l.room_x + l.tile / 2, y, small,
              ERROR_RED);
        for (const std::string& line : room.reader_lines) {
            y += small * 3 / 2;
            write(screen, line, l.room_x + l.tile / 2, y, small, TEXT, W * l.tile - l.tile);
        }
    }
    outline(screen, l.tile_rect(editor.cursor_x, editor.cursor_y), CURSOR, std::max(2, l.tile / 16));
    // The palette.
    make_icons();
    for (std::size_t i = 0; i < palette().size(); ++i) {
        const int x = l.palette.x + static_cast<int>(i % static_cast<std::size_t>(l.palette_columns)) * l.cell;
        const int y = l.palette.y + static_cast<int>(i / static_cast<std::size_t>(l.palette_columns)) * l.cell;
        screen.fill(CELL, {{x + 1, y + 1, l.cell - 2, l.cell - 2}});
        if (icons_[i])
            screen.draw(icons_[i], x + (l.cell - icons_[i].width()) / 2, y + (l.cell - icons_[i].height()) / 2);
        if (i == editor.chosen) outline(screen, {x, y, l.cell, l.cell}, CHOSEN, 2);
    }
    const int line_size = std::max(9, l.background_line.h * 3 / 4);
    write(screen, editor.chosen_kind().label, l.palette.x, l.palette.y + l.palette.h + 2, line_size, CHOSEN, l.room_x);
    write(screen, "background: " + editor.background() + " (G)", l.background_line.x, l.background_line.y, line_size,
          TEXT, l.background_line.w);
    write(screen, "track: " + editor.music() + " (M)", l.music_line.x, l.music_line.y, line_size, TEXT, l.music_line.w);
    write(screen,
          "play with keys " + std::to_string(editor.play_keys) + " bombs " + std::to_string(editor.play_bombs) +
              " hearts " + std::to_string(editor.play_hearts),
          l.counts_line.x, l.counts_line.y, line_size, DIM, l.counts_line.w);
    // The floor map: every room in its place, this one marked, rooms with a problem in red.
    const auto& rooms = editor.dungeon.floors.at(editor.floor);
    for (const auto& [name, r] : rooms) {
        const auto place = map_place(name);
        if (!place) continue;
        const Rect cell{l.map.x + place->first * l.map_cell, l.map.y + place->second * l.map_cell, l.map_cell,
                        l.map_cell};
        screen.fill(r.changed() ? Color{140, 120, 160, 255} : ROOM_ON_MAP,
                    {{cell.x + 1, cell.y + 1, cell.w - 2, cell.h - 2}});
        // A named copy: clang before 16 takes no structured binding into a lambda.
        const std::string& room_name = name;
        const bool troubled =
            std::any_of(on_floor.begin(), on_floor.end(), [&](const Problem* p) { return p->room == room_name; });
        if (troubled || !r.readable) outline(screen, cell, ERROR_RED, 2);
        if (name == editor.room) outline(screen, {cell.x + 2, cell.y + 2, cell.w - 4, cell.h - 4}, HERE, 2);
        // Its doors as notches in the cell's edges: open, locked (gold), boss (red).
        const int notch = std::max(2, l.map_cell / 4);
        // Notches come after the frames, so they stay visible on a red edge. With cells of 38 a
        // notch is 9 long and starts (38 - 9) / 2 = 14 from the corner.
        for (const std::string& line : r.lines) {
            const auto words = room_text::split(line);
            if (words.size() < 3 || (words[0] != "DOOR" && words[0] != "BOSSDOOR")) continue;
            const bool locked = words.size() > 3 && words[3] != "0";
            const Color color = words[0] == "BOSSDOOR" ? ERROR_RED : locked ? CHOSEN : TEXT;
            const int mid_x = cell.x + (cell.w - notch) / 2;
            const int mid_y = cell.y + (cell.h - notch) / 2;
            if (words[1] == "TOP") screen.fill(color, {{mid_x, cell.y, notch, 2}});
            if (words[1] == "BOTTOM") screen.fill(color, {{mid_x, cell.y + cell.h - 2, notch, 2}});
            if (words[1] == "LEFT") screen.fill(color, {{cell.x, mid_y, 2, notch}});
            if (words[1] == "RIGHT") screen.fill(color, {{cell.x + cell.w - 2, mid_y, 2, notch}});
        }
    }
    // Below the room: where we are, what the rules say, what just happened.
    const Rect& s = l.status;
    int y = s.y + 2;
    const std::string unsaved = editor.dungeon.has_changes() ? "  (unsaved changes)" : "";
    write(screen,
          "floor " + editor.floor + "  " + editor.room + "  tile (" + std::to_string(editor.cursor_x) + ", " +
              std::to_string(editor.cursor_y) + ")" + unsaved + "   F1 help",
          s.x + 4, y, small, TEXT, s.w - 8);
    y += small + small / 3;
    if (!editor.warning.empty()) {
        write(screen, editor.warning, s.x + 4, y, small, ERROR_RED, s.w - 8);
        y += small + small / 3;
    }
    // Asked before the list is: while the rules still run, an empty list does not yet mean a floor
    // without problems.
    if (checking) {
        write(screen, "checking the floor...", s.x + 4, y, small, DIM, s.w - 8);
        y += small + small / 3;
    } else if (on_floor.empty()) {
        write(screen, "Floor " + editor.floor + ": no problems found.", s.x + 4, y, small, GOOD, s.w - 8);
        y += small + small / 3;
    }
    std::vector<const Problem*> shown = here;
    for (const Problem* p : on_floor)
        if (std::find(shown.begin(), shown.end(), p) == shown.end()) shown.push_back(p);
    // Lines that still fit, at least one, less one kept for the message. At 1280 by 720 a line
    // takes 18 + 6 = 24, and with no warning and no check running y is 620 of 720, so 4 lines fit,
    // or 3 above a message.
    const int room_for = std::max(1, (s.y + s.h - y) / (small + small / 3) - (editor.message.empty() ? 0 : 1));
    for (std::size_t i = 0; i < shown.size() && static_cast<int>(i) < room_for; ++i) {
        const Problem& p = *shown[i];
        std::string where =
            p.room.empty()
                ? ""
                : p.room +
                      (p.tile ? " (" + std::to_string(p.tile->first) + ", " + std::to_string(p.tile->second) + ")"
                              : "") +
                      ": ";
        // The last line that fits tells how many are not shown above it, itself included: 7
        // problems in 4 lines end with "and 4 more problems".
        if (static_cast<int>(i) == room_for - 1 && shown.size() > i + 1)
            where = "and " + std::to_string(shown.size() - i) + " more problems; " + where;
        write(screen, where + p.text, s.x + 4, y, small, p.error ? ERROR_RED : WARNING, s.w - 8);
        y += small + small / 3;
    }
    if (!editor.message.empty()) write(screen, editor.message, s.x + 4, y, small, CHOSEN, s.w - 8);
    // The box is as tall as its lines need and centred, but never starts above the screen's top.
    // At height 720 the 17 help lines take 17 * 28 + 42 = 518, so it starts at y = 101.
    const auto panel = [&](const std::vector<std::string>& lines, Color color) {
        const int size = std::max(9, l.height / 34);
        const int h = static_cast<int>(lines.size()) * (size + size / 3) + size * 2;
        const Rect box{l.width / 10, std::max(0, (l.height - h) / 2), l.width * 8 / 10, h};
        screen.fill(Color{20, 18, 28, 255}, {box});
        outline(screen, box, color, 2);
        int ly = box.y + size;
        for (const std::string& line : lines) {
            write(screen, line, box.x + size, ly, size, TEXT, box.w - 2 * size);
            ly += size + size / 3;
        }
    };
    if (help) panel(editor::shortcuts(), CHOSEN);
    if (!dialog.empty()) panel(dialog, ERROR_RED);
}

}  // namespace editor
