#pragma once

#include "base/inputs.hpp"
#include "sprites/living_object.hpp"

// The creature the user steers: input becomes steps, attacks, weapon swaps and
// bombs; it collects the pickups it stands on and carries the counters that
// doors and the sidebar read. Its death loses the game.
class Player : public LivingObject {
public:
    static constexpr double _WIDTH = 1;
    static constexpr double _HEIGHT = 1.5;
    static constexpr int _ANIMATION_LENGTH = 4;
    static constexpr double _MILISECONDS_PER_FRAME = 200;
    static constexpr double _MOVE_COOLDOWN = 200;
    // Each speed-up leaves this share of the step cooldown.
    static constexpr double SPEED_UP_FACTOR = 0.9;

    Player();
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    // Collects every pickup on the player's tile.
    void find_item(Context& context);
    // Lays a lit bomb on the player's tile, if it carries one and no cooldown runs.
    void bomb(Context& context);
    void die(Context& context) override;
    // Selects a weapon of the very kind the previous floor's player had selected.
    void take_over_from(const Sprite& previous) override;
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::PLAYER; }

    int keys = 0;
    int boss_keys = 0;
    int dmg_ups = 0;
    int spd_ups = 0;
    int bomb_count = 0;

protected:
    double class_move_cooldown() const override { return _MOVE_COOLDOWN; }
    int animation_length() const override { return _ANIMATION_LENGTH; }
    double miliseconds_per_frame() const override { return _MILISECONDS_PER_FRAME; }
    Picture _image() const override;
    SoundEffect hurt_sound() const override { return SoundEffect::HURT; }
    SoundEffect death_sound() const override { return SoundEffect::PLAYER_DIES; }

private:
    void handle(InputEvent event, Context& context);
    // Puts the burning bomb into the room; it belongs to the combat sprites.
    void place_lit_bomb(Context& context);
};
