#pragma once

#include <optional>
#include <vector>

#include "base/sound_effect.hpp"
#include "base/sprite.hpp"
#include "sprites/weapons.hpp"

// What every creature shares: steps from tile to tile under one cooldown
// (pushing movable stones, entering the wall only at a door's centre), the
// two picture phases of an attack, the walking animation, lives with their
// red and green flashes, death with a random drop, and a picture that glides
// from the tile left to the tile entered.
class LivingObject : public Sprite {
public:
    // Chances out of 101 of a drop at death; the menu's difficulty changes the heart chance.
    static inline int _DROP_HEART_CHANCE = 30;
    static constexpr int _DROP_BOMB_CHANCE = 10;
    static constexpr int _DROP_POWERUP_CHANCE = 2;

    static constexpr int DAMAGE_FLASH = 200;
    static constexpr int HEAL_FLASH = 300;
    static constexpr Color DAMAGE_TINT{255, 50, 50};
    static constexpr Color HEAL_TINT{150, 255, 120};
    // Calm flashes (FlashStyle): a paler tint, never a saturated red, held
    // at least this long and stretched by a blow that lands while it shows,
    // so with the gap after it no more than three begin in any second.
    static constexpr int CALM_FLASH = 400;
    static constexpr Color CALM_DAMAGE_TINT{255, 175, 175};
    static constexpr Color CALM_HEAL_TINT{205, 255, 190};

    // Tries one step towards `facing`; refused while the cooldown runs.
    virtual void move(Facing direction, Context& context);
    // Takes these weapons and holds the first.
    void arm(WeaponList weapons);
    // Selects the next weapon of weapon_list; whether another one was taken up.
    bool swap();
    // The per-frame timers: animation, flashes, cooldown and attack phase.
    void update(Context& context) override;
    bool can_attack(Context& context, SpriteType sprite_type) const;
    // Strikes with the selected weapon at sprites of kind `sprite_type`.
    void attack(Context& context, SpriteType sprite_type);
    void heal(int heal);
    void damage(Context& context, int damage);
    // The easing curve of the glide between tiles.
    static double ease(double t) { return t; }
    std::optional<Rect> rect() const override;
    // Drops a pickup (weak creatures only) and leaves the room.
    virtual void die(Context& context);
    void drop(Context& context, int heart_chance, int bomb_chance, int power_up_chance);
    // What a draw r of 1..101 drops: the first `heart_chance` values a heart,
    // the next `bomb_chance` a bomb, the next `power_up_chance` a damage-up.
    enum class Drop { NOTHING, HEART, BOMB, POWER_UP };
    static Drop drop_for(int r, int heart_chance, int bomb_chance, int power_up_chance);
    // The current frame, tinted while a flash runs; the class's sheets stay untouched.
    Picture image() const override;

    // The step cooldown this creature pays: its class's value unless it holds its own.
    double move_cooldown() const { return own_move_cooldown.value_or(class_move_cooldown()); }

    Facing facing = Facing::FACING_UP;
    double move_cooldown_current = 0;
    bool moving = false;
    int attack_phase = 0;
    int animation_i = 0;
    double animation_cooldown = 0;
    double damage_current = 0;
    double heal_current = 0;
    int lifes = 0;
    int max_lifes = 0;
    WeaponList weapon_list;
    Weapon* selected_weapon = nullptr;
    // Shadows the class's _MOVE_COOLDOWN for this creature alone (the player after speed-ups).
    std::optional<double> own_move_cooldown;

protected:
    LivingObject(SpriteClass& sprite_class, double width, double height);

    // The class-wide tuning of the concrete class: _MOVE_COOLDOWN,
    // _ANIMATION_LENGTH and _MILISECONDS_PER_FRAME.
    virtual double class_move_cooldown() const = 0;
    virtual int animation_length() const = 0;
    virtual double miliseconds_per_frame() const = 0;
    // The untinted frame to show now.
    virtual Picture _image() const = 0;
    // What a blow that the creature survives sounds like, and its death.
    virtual SoundEffect hurt_sound() const { return SoundEffect::HIT; }
    virtual SoundEffect death_sound() const { return SoundEffect::ENEMY_DIES; }

    // The common rectangle, widened about its centre and moved left while a
    // leftward attack shows its 1.5-tile-wide frame; for creatures that swing.
    std::optional<Rect> rect_with_left_swing() const;

    // Division rounding down, so pixel offsets of odd tile sizes round the way the glide expects.
    static int floor_div(int a, int b);

private:
    // Pushes every movable stone on `target` towards the creature's facing.
    void push_stones_on(const Position& target, Context& context);
};
