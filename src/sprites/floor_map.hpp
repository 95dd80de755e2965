#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/game_constants.hpp"
#include "base/position.hpp"
#include "base/sprite.hpp"

struct MapDoor {
    // What the door asks of the player, as the map marks it.
    enum class Lock { NONE, KEYS, BOSS_KEY };
    Facing side = Facing::FACING_UP;
    Lock lock = Lock::NONE;
    bool operator==(const MapDoor&) const = default;
};

// One visited room on the map, at its place in rooms from the entry room.
struct MapRoom {
    int column = 0;
    int row = 0;
    bool here = false;
    std::vector<MapDoor> doors;
    std::vector<Position> stairs;
    // The player's tile, in the room the player is in.
    std::optional<Position> player;
    bool operator==(const MapRoom&) const = default;
};

struct MapView {
    std::string floor_name;
    std::vector<MapRoom> rooms;
    bool operator==(const MapView&) const = default;
};

// The map of the floor, shown over the room while the player asks for it:
// the rooms visited so far in their places, their doors (those that want
// keys or a boss key in the lock's colour), the stairs seen and the player.
// Never part of a room: the game draws it over the room while it holds still.
class FloorMap : public Sprite {
public:
    static constexpr Color VEIL_COLOR{10, 10, 20, 215};
    static constexpr Color ROOM_COLOR{96, 100, 120, 255};
    static constexpr Color HERE_COLOR{150, 156, 190, 255};
    static constexpr Color PASSAGE_COLOR = ROOM_COLOR;
    static constexpr Color KEYS_COLOR{235, 190, 50, 255};
    static constexpr Color BOSS_KEY_COLOR{215, 60, 55, 255};
    static constexpr Color STAIR_COLOR{80, 205, 185, 255};
    static constexpr Color PLAYER_COLOR{250, 250, 250, 255};
    static constexpr Color TEXT_COLOR{230, 230, 230, 255};
    static constexpr double _FONT_SIZE_PER_TILE = 0.5;
    // A room is drawn 13 by 9 of these units at most, so a small floor's
    // map stays a map and does not fill the screen with three rooms.
    static constexpr double MAX_UNIT_PER_TILE = 0.4;
    inline static const std::string CLOSE_TEXT = "M TO PLAY ON";

    FloorMap();
    static SpriteClass& sprite_class();

    // Draws the view, again only when it or the window's tile size changed.
    void show(const MapView& view);
    void update(Context&) override {}
    Picture image() const override { return picture_; }
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    // Where the view puts a room's tile (x, y) on the map's picture, for a
    // picture of the room area's size.
    static Rect tile_area(const MapView& view, const MapRoom& room, int x, int y, int width, int height);

private:
    Picture draw(const MapView& view) const;

    Picture picture_;
    std::optional<MapView> drawn_;
    int drawn_tile_size_ = 0;
};
