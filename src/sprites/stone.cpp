/*
 * Gives three kinds of one-tile stone their pictures; only the movable one has behaviour of its
 * own. A push changes its position at once and starts a cooldown. Each update counts that cooldown
 * down, and rect() turns what is left of it into a shift back towards the old tile.
 */
#include "sprites/stone.hpp"

#include "base/context.hpp"
#include "sprites/door.hpp"

SpriteClass& Stone::sprite_class() {
    static SpriteClass instance("Stone", one_tile_picture("room/stone/stone.png"));
    return instance;
}

Stone::Stone(int x, int y) : TileFurniture(sprite_class(), x, y) {}

SpriteClass& BreakableStone::sprite_class() {
    static SpriteClass instance("BreakableStone", one_tile_picture("room/stone/stone_breakable.png"));
    return instance;
}

BreakableStone::BreakableStone(int x, int y) : TileFurniture(sprite_class(), x, y) {}

SpriteClass& MovableStone::sprite_class() {
    static SpriteClass instance("MovableStone", one_tile_picture("room/stone/stone_moveable.png"));
    return instance;
}

MovableStone::MovableStone(int x, int y) : TileFurniture(sprite_class(), x, y) {}

void MovableStone::update(Context& context) {
    if (move_cooldown_current > 0) move_cooldown_current -= context.delta_t;
}

bool MovableStone::move(Facing push, Context& context) {
    std::optional<Position> target;
    try {
        target = neighbour(*position, push);
    } catch (const GameError&) {
        return false;  // no tile beyond the grid
    }
    // Anything anchored on the target blocks, be it a pickup, a stair or an arrow.
    if (!context.sprites->find_by_pos(*target).empty()) return false;
    if (is_border(*target) && !is_door_center(*context.sprites, *target)) return false;
    // The checks all come first, so a refused push leaves position, facing and cooldown as they
    // were.
    position = target;
    facing = push;
    move_cooldown_current = _MOVE_COOLDOWN;
    context.play_sound(SoundEffect::STONE_PUSHED);
    return true;
}

std::optional<Rect> MovableStone::rect() const {
    std::optional<Rect> at = Sprite::rect();
    // The last countdown step may overshoot below zero, which also counts as at rest.
    if (!at || move_cooldown_current <= 0 || !facing) return at;
    // The picture still lies part of the way back on the tile it came from.
    const int shift = static_cast<int>(move_cooldown_current / _MOVE_COOLDOWN * tile_size);
    const Step step = step_of(*facing);
    // With 100 of 200 ms left the shift is half a tile, taken against the push.
    at->x -= step.dx * shift;
    at->y -= step.dy * shift;
    return at;
}
