#pragma once

#include "base/sprite.hpp"

// What a blast leaves behind: five explosion frames, then five states of
// smoke, then nothing.
class Explosion : public Sprite {
public:
    static constexpr double _ANIMATION_COOLDOWN = 100;
    static constexpr int _ANIMATION_LENGTH = 5;
    // Calm flashes (FlashStyle): the blast shows from this frame on, the
    // dark red burst, instead of its white and orange ones, which flash
    // over any floor; it keeps its length.
    static constexpr int CALM_FIRST_FRAME = 3;

    explicit Explosion(const Position& pos);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    int animation_state = 0;
    double animation_cooldown = _ANIMATION_COOLDOWN;
};
