#pragma once

#include "sprites/enemy.hpp"

// Keeps three tiles from the player in its row or column and spits at it
// from up to four tiles away; the spit hurts whoever it meets first.
class EnemyArcher : public Enemy {
public:
    static constexpr int _ANIMATION_LENGTH = 2;

    EnemyArcher();
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    std::optional<Rect> rect() const override { return rect_with_left_swing(); }

protected:
    int animation_length() const override { return _ANIMATION_LENGTH; }
};
