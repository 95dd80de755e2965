#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/game_constants.hpp"
#include "base/position.hpp"
#include "base/sprite.hpp"

class Context;

// What a creature strikes with. Weapons are plain objects held by creatures:
// never in a room's list, never drawn, never updated. The attacker's step
// cooldown paces every attack, so a weapon keeps no timer of its own.
class Weapon {
public:
    Weapon(WeaponType weapon_type, int attack_damage, int attack_range);
    virtual ~Weapon() = default;

    // The tile `steps` tiles from `start` towards `facing`, or nothing off the grid.
    static std::optional<Position> get_field(const Position& start, Facing facing, int steps);

    // The first sprite of the wanted kind within reach: the nearest tile wins,
    // on that tile the lowest layer. Nothing on the way blocks the search.
    virtual SpritePtr find_target(Context& context, SpriteType sprite_type, const Position& position,
                                  Facing facing) const;
    bool can_attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing) const;
    // One strike; the base hurts the target that find_target finds.
    virtual void attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing);
    // The player's sheets while it holds this weapon, "<weapon>/<action>"
    // below "player/". A weapon without swings of its own is held like the bow.
    virtual std::string player_sheet(bool attacking) const;
    // Whether a strike shows the holder's attack frames; a shot from a bow does not.
    virtual bool shows_swing() const { return true; }

    WeaponType weapon_type;
    // Lives one hit takes; damage-ups raise it on every weapon the player carries.
    int attack_damage;
    // Tiles ahead that the weapon looks for a target.
    int attack_range;

    // Tiles a shot flies, whatever the weapon's own reach: the arrow ends on
    // the SHOT_RANGE-th tile ahead.
    static constexpr int SHOT_RANGE = 4;

protected:
    // Puts a projectile into the room and lets it take its first step at once,
    // so a creature right in front is hit in the frame of the shot.
    static void shoot(Context& context, const SpritePtr& projectile);
};

// A creature owns its weapons; the one in hand is only pointed at.
using WeaponList = std::vector<std::unique_ptr<Weapon>>;

// One new weapon of each kind, in order: make_weapons<Sword, Bow>().
template <class... Kinds>
WeaponList make_weapons() {
    WeaponList weapons;
    (weapons.push_back(std::make_unique<Kinds>()), ...);
    return weapons;
}

// Hits the creature on the tile in front at once.
class Sword : public Weapon {
public:
    Sword();
    std::string player_sheet(bool attacking) const override;
};

// The player's bow: shoots an arrow that hurts whatever it meets.
class Bow : public Weapon {
public:
    Bow();
    void attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing) override;
    bool shows_swing() const override { return false; }
};

// The archer's weapon. Deliberately no Bow: spitting shows the archer's attack frames.
class SpitBow : public Weapon {
public:
    SpitBow();
    void attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing) override;
};
