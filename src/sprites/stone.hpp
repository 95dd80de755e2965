#pragma once

#include <optional>

#include "sprites/tile_furniture.hpp"

class Context;

// A stone that only blocks.
class Stone : public TileFurniture {
public:
    Stone(int x, int y);
    static SpriteClass& sprite_class();

    void update(Context&) override {}
    SpriteType sprite_type() const override { return SpriteType::STATIC; }
};

// A stone that blocks until a bomb's blast breaks it.
class BreakableStone : public TileFurniture {
public:
    BreakableStone(int x, int y);
    static SpriteClass& sprite_class();

    void update(Context&) override {}
    SpriteType sprite_type() const override { return SpriteType::STATIC; }
};

// A stone that slides one tile when a creature walks against it. It takes its
// new tile at once; only its picture glides there.
class MovableStone : public TileFurniture {
public:
    MovableStone(int x, int y);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::STATIC; }

    // Pushes the stone one tile towards `facing`; true when it moved. It moves
    // only onto a free tile of the grid, and onto the wall only at a door's centre.
    bool move(Facing facing, Context& context);

    static constexpr double _MOVE_COOLDOWN = 200;
    // Milliseconds left of the current slide.
    double move_cooldown_current = 0;
    // The direction of the last push; none before the first.
    std::optional<Facing> facing;
};
