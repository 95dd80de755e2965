#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/sprites.hpp"
#include "base/viewport.hpp"
#include "editor/editor.hpp"
#include "platform/font.hpp"
#include "platform/geometry.hpp"
#include "platform/picture.hpp"

// Draws the editor with the game's own pictures: the room as the game
// draws it, at the window's size, beside it the palette, the room's
// background and track, the floor map, and what the level rules say.
namespace editor {

// What a point of the editor's picture is.
struct Hit {
    enum class Kind { None, Tile, Palette, Background, Music, MapRoom, PlayCounts };
    Kind kind = Kind::None;
    int x = 0;
    int y = 0;
    std::size_t index = 0;
};

struct Layout {
    int width = 0;
    int height = 0;
    int tile = 0;
    // The room's top-left corner; the left column holds the palette and the map.
    int room_x = 0;
    int cell = 0;
    int palette_columns = 6;
    Rect palette;
    Rect background_line;
    Rect music_line;
    Rect counts_line;
    Rect map;
    int map_cell = 0;
    Rect status;

    static Layout of(int width, int height);
    Rect tile_rect(int x, int y) const { return {room_x + x * tile, y * tile, tile, tile}; }
    Hit hit(int x, int y) const;
    Viewport viewport() const;
};

class View {
public:
    // Draws everything into `screen`.
    // `checking`: the level rules have not yet had their say on the last edit.
    void draw(Picture& screen, const Editor& editor, bool help, const std::vector<std::string>& dialog,
              bool checking = false);
    const Layout& layout() const { return layout_; }
    // Takes the layout for a screen of this size (the viewport of every sprite class).
    void lay_out(int width, int height);

private:
    Layout layout_;
    // The room's sprites, made again when its text changes.
    std::string room_text_;
    std::string room_key_;
    Sprites sprites_;
    std::vector<Picture> icons_;
    std::map<std::pair<std::string, int>, Picture> texts_;
    std::map<int, Font> fonts_;
    const Picture& text(const std::string& words, int size, Color color);
    void write(Picture& screen, const std::string& words, int x, int y, int size, Color color, int width = 0);
    void make_room(const RoomFile& room);
    void make_icons();
};

}  // namespace editor
