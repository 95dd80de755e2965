/*
 * Paints the visited rooms of a floor into one picture the size of the room area and keeps it
 * until the view or the tile size changes. show() decides whether draw() has to run; image() and
 * rect() hand out the result. Whatever is placed in a room goes through tile_area(), which takes
 * scale and origin from layout_of(), so all marks line up only while each call gets the same view
 * and picture size. Later fills cover earlier ones, so the order in draw() matters.
 */
#include "sprites/floor_map.hpp"

#include <algorithm>
#include <utility>

#include "base/sprite_class.hpp"
#include "util/grid.hpp"

namespace {

// A room takes its 13 by 9 tiles and one unit of gap on each side, where
// the marks of its doors reach over to the neighbour's.
constexpr int CELL_WIDTH = grid::COLUMNS + 2;
constexpr int CELL_HEIGHT = grid::ROWS + 2;
constexpr Color WALL_COLOR{58, 60, 76, 255};

struct Layout {
    int unit = 1;
    int left = 0;
    int top = 0;
    int first_column = 0;
    int first_row = 0;
};

// Finds the box of columns and rows the rooms span, takes the largest whole unit that fits and
// centres the box. Negative columns and rows are fine, as only the distance from the first ones
// counts. Without rooms the defaults stay.
Layout layout_of(const MapView& view, int width, int height) {
    Layout layout;
    if (view.rooms.empty()) return layout;
    int last_column = view.rooms.front().column;
    int last_row = view.rooms.front().row;
    layout.first_column = last_column;
    layout.first_row = last_row;
    for (const MapRoom& room : view.rooms) {
        layout.first_column = std::min(layout.first_column, room.column);
        layout.first_row = std::min(layout.first_row, room.row);
        last_column = std::max(last_column, room.column);
        last_row = std::max(last_row, room.row);
    }
    const int columns = last_column - layout.first_column + 1;
    const int rows = last_row - layout.first_row + 1;
    // A band of a tile above for the floor's name and one below for the legend.
    const int band = Sprite::tile_size;
    const int room_width = width - band;
    const int room_height = height - 2 * band;
    const int largest = std::max(1, static_cast<int>(Sprite::tile_size * FloorMap::MAX_UNIT_PER_TILE));
    // With 64 pixel tiles the picture is 832 by 576, which leaves 768 by 448 for rooms. Three
    // columns by two rows give min(768 / 45, 448 / 22) = 17; a single room would give 40 and is
    // held at 25. The lower bound keeps the unit from becoming 0.
    layout.unit =
        std::clamp(std::min(room_width / (columns * CELL_WIDTH), room_height / (rows * CELL_HEIGHT)), 1, largest);
    layout.left = (width - columns * CELL_WIDTH * layout.unit) / 2;
    layout.top = band + (room_height - rows * CELL_HEIGHT * layout.unit) / 2;
    return layout;
}

// The tile beside the wall's middle that a door on that side stands on.
std::pair<int, int> door_tile(Facing side) {
    switch (side) {
        case Facing::FACING_UP: return {grid::COLUMNS / 2, 0};
        case Facing::FACING_RIGHT: return {grid::COLUMNS - 1, grid::ROWS / 2};
        case Facing::FACING_DOWN: return {grid::COLUMNS / 2, grid::ROWS - 1};
        case Facing::FACING_LEFT: return {0, grid::ROWS / 2};
    }
    return {0, 0};
}

Color lock_color(MapDoor::Lock lock) {
    switch (lock) {
        case MapDoor::Lock::KEYS: return FloorMap::KEYS_COLOR;
        case MapDoor::Lock::BOSS_KEY: return FloorMap::BOSS_KEY_COLOR;
        case MapDoor::Lock::NONE: break;
    }
    return FloorMap::PASSAGE_COLOR;
}

// The font draws capitals, digits and spaces; a folder's name may hold more.
std::string drawable(const std::string& text) {
    std::string shown;
    // Goes byte by byte and keeps the length: "cave-2" becomes "CAVE 2", and a letter of two UTF-8
    // bytes becomes two spaces.
    for (const char c : text) {
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        const bool known = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
        shown += known ? upper : ' ';
    }
    return shown;
}

void prepare(SpriteClass& cls, const Viewport*) {
    cls.prepare_font("map", "Game_font.ttf", static_cast<int>(Sprite::tile_size * FloorMap::_FONT_SIZE_PER_TILE));
}

}  // namespace

SpriteClass& FloorMap::sprite_class() {
    static SpriteClass instance("FloorMap", prepare);
    return instance;
}

FloorMap::FloorMap() : Sprite(sprite_class()) {
    position.reset();
    z_index = ZIndex::MENU_LABEL;
}

// Empty before the first show(). The map stands on no tile, so its place is fixed here, right of
// the sidebar.
std::optional<Rect> FloorMap::rect() const {
    if (!picture_) return std::nullopt;
    return Rect{Sprite::sidebar_width, 0, picture_.width(), picture_.height()};
}

Rect FloorMap::tile_area(const MapView& view, const MapRoom& room, int x, int y, int width, int height) {
    const Layout layout = layout_of(view, width, height);
    // The added 1 steps over the gap on the room's near side. With unit 17 and left 33, tile 0
    // starts at 33 + 17 = 50 in the first column and at 33 + 16 * 17 = 305 in the second.
    const int room_left = layout.left + ((room.column - layout.first_column) * CELL_WIDTH + 1) * layout.unit;
    const int room_top = layout.top + ((room.row - layout.first_row) * CELL_HEIGHT + 1) * layout.unit;
    return {room_left + x * layout.unit, room_top + y * layout.unit, layout.unit, layout.unit};
}

void FloorMap::show(const MapView& view) {
    if (drawn_ == view && drawn_tile_size_ == Sprite::tile_size && picture_) return;
    picture_ = draw(view);
    // Noted only after draw() has returned, so a draw that throws is tried again on the next call.
    drawn_ = view;
    drawn_tile_size_ = Sprite::tile_size;
}

Picture FloorMap::draw(const MapView& view) const {
    const int map_width = grid::COLUMNS * Sprite::tile_size;
    const int map_height = grid::ROWS * Sprite::tile_size;
    Picture map = Picture::blank(map_width, map_height);
    map.fill(VEIL_COLOR);
    const int unit = layout_of(view, map_width, map_height).unit;
    for (const MapRoom& room : view.rooms) {
        const Rect corner = tile_area(view, room, 0, 0, map_width, map_height);
        map.fill(WALL_COLOR, {{corner.x, corner.y, grid::COLUMNS * unit, grid::ROWS * unit}});
        // Inset by one unit all round, which leaves the wall colour as a frame one tile thick.
        map.fill(room.here ? HERE_COLOR : ROOM_COLOR,
                 {{corner.x + unit, corner.y + unit, (grid::COLUMNS - 2) * unit, (grid::ROWS - 2) * unit}});
        for (const MapDoor& door : room.doors) {
            const auto [x, y] = door_tile(door.side);
            // In units from this room's corner a right door ends up covering 12 and 13. The right
            // neighbour's left door covers its own -1 and 0, which are 14 and 15 here because
            // rooms lie 15 apart, so the two marks touch.
            Rect mark = tile_area(view, room, x, y, map_width, map_height);
            // Out through the wall into the gap, to meet the neighbour's mark.
            if (is_sideways(door.side)) {
                mark.w = 2 * unit;
                if (door.side == Facing::FACING_LEFT) mark.x -= unit;
            } else {
                mark.h = 2 * unit;
                if (door.side == Facing::FACING_UP) mark.y -= unit;
            }
            map.fill(lock_color(door.lock), {mark});
        }
        for (const Position& stair : room.stairs) {
            map.fill(STAIR_COLOR, {tile_area(view, room, stair.x(), stair.y(), map_width, map_height)});
        }
        if (room.player) {
            // Drawn after the stairs, so a player standing on one stays visible.
            map.fill(PLAYER_COLOR, {tile_area(view, room, room.player->x(), room.player->y(), map_width, map_height)});
        }
    }

    const Font& font = sprite_class().font("map");
    const int margin = Sprite::tile_size / 4;
    const Picture name = font.render(drawable("FLOOR " + view.floor_name), TEXT_COLOR);
    map.draw(name, margin, (Sprite::tile_size - name.height()) / 2);
    const Picture close = font.render(CLOSE_TEXT, TEXT_COLOR);
    map.draw(close, map_width - margin - close.width(), (Sprite::tile_size - close.height()) / 2);

    // The legend: a swatch before each word, the row centred in the last band.
    const std::pair<Color, std::string> legend[] = {
        {KEYS_COLOR, "KEYS"}, {BOSS_KEY_COLOR, "BOSS KEY"}, {STAIR_COLOR, "STAIR"}, {PLAYER_COLOR, "YOU"}};
    const int swatch = std::max(1, Sprite::tile_size / 3);
    std::vector<std::pair<Color, Picture>> words;
    int row_width = 0;
    for (const auto& [color, word] : legend) {
        // Rendered before anything is placed: the row's whole width decides where its first swatch
        // goes.
        words.push_back({color, font.render(word, TEXT_COLOR)});
        row_width += swatch + margin + words.back().second.width() + 2 * margin;
    }
    int x = (map_width - row_width) / 2;
    const int band_top = map_height - Sprite::tile_size;
    for (const auto& [color, word] : words) {
        map.fill(color, {{x, band_top + (Sprite::tile_size - swatch) / 2, swatch, swatch}});
        x += swatch + margin;
        map.draw(word, x, band_top + (Sprite::tile_size - word.height()) / 2);
        x += word.width() + 2 * margin;
    }
    return map;
}
