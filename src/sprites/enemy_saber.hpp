#pragma once

#include "sprites/enemy.hpp"

// A sword fighter: walks up to the player and strikes the tile in front.
class EnemySaber : public Enemy {
public:
    EnemySaber();
    static SpriteClass& sprite_class();

    // The sideways swing frame is half a tile wider; the left one is drawn from further left.
    std::optional<Rect> rect() const override { return rect_with_left_swing(); }
};
