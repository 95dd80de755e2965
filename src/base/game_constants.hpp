#pragma once

#include <array>
#include <cstddef>

#include "base/position.hpp"

// What kind of thing a sprite is, as the other sprites see it.
enum class SpriteType { PLAYER = 0, ENEMY = 1, ITEM = 2, STATIC = 3, ENTITY = 4, GHOST = 5, DOOR = 6 };

// Directions, clockwise from up.
enum class Facing { FACING_UP = 0, FACING_RIGHT = 1, FACING_DOWN = 2, FACING_LEFT = 3 };

inline constexpr std::array<Facing, 4> ALL_FACINGS = {Facing::FACING_UP, Facing::FACING_RIGHT, Facing::FACING_DOWN,
                                                      Facing::FACING_LEFT};

// The word for a facing, as picture files and sheet keys name it.
inline const char* facing_name(Facing facing) {
    switch (facing) {
        case Facing::FACING_UP: return "up";
        case Facing::FACING_RIGHT: return "right";
        case Facing::FACING_DOWN: return "down";
        case Facing::FACING_LEFT: return "left";
    }
    return "up";
}

inline bool is_sideways(Facing facing) { return facing == Facing::FACING_LEFT || facing == Facing::FACING_RIGHT; }

inline Facing facing_from_number(int number) { return static_cast<Facing>(((number % 4) + 4) % 4); }
inline int facing_number(Facing facing) { return static_cast<int>(facing); }

// One step in a direction, in tiles; rows grow downwards.
struct Step {
    int dx;
    int dy;
};

// The step of each facing: the one place that knows which way is which.
inline constexpr Step step_of(Facing facing) {
    constexpr std::array<Step, 4> STEPS = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    return STEPS[static_cast<std::size_t>(facing)];
}

// The tile one step from `from` in the direction `facing`; throws
// "Position out of bounds" when that step leaves the grid.
inline Position neighbour(const Position& from, Facing facing) {
    const Step step = step_of(facing);
    return {from.x() + step.dx, from.y() + step.dy};
}

enum class WeaponType { SWORD = 0, BOW = 1 };

// Drawing layers: lower values are drawn first.
namespace ZIndex {
inline constexpr int BACKGROUND = -128;
inline constexpr int GROUND = -64;
inline constexpr int PLAYGROUND = 0;
inline constexpr int SKY = 64;

// The layers of particular kinds, each inside one of the bands below.
// Arrows and spit fly over the creatures of every row (PLAYGROUND + row).
inline constexpr int PROJECTILE = PLAYGROUND + 10;
// The menu's background picture, and its labels over it.
inline constexpr int MENU = SKY;
inline constexpr int MENU_LABEL = 2 * SKY;
// The sidebar over everything of the room.
inline constexpr int SIDEBAR = SKY + 10;

inline constexpr bool is_background(int i) { return i <= BACKGROUND; }
inline constexpr bool is_ground(int i) { return BACKGROUND < i && i <= GROUND; }
inline constexpr bool is_playground(int i) { return GROUND < i && i <= PLAYGROUND; }
inline constexpr bool is_sky(int i) { return PLAYGROUND < i && i <= SKY; }
inline constexpr bool is_ui(int i) { return i > SKY; }
}  // namespace ZIndex

// Whether a tile lies on the room's outer ring of wall.
inline bool is_border(const Position& p) {
    return p.x() == 0 || p.x() == Position::MAX_X || p.y() == 0 || p.y() == Position::MAX_Y;
}
