/*
 * Turns a creature's attack into a direct hit or a projectile. The base weapon searches the tiles
 * ahead, up to its range, and damages the first match at once. The two bows build a projectile
 * instead and hand it to shoot, which adds it to the room and updates it. Their attack never reads
 * attack_range: that number serves the search behind can_attack, while the flight gets SHOT_RANGE.
 */
#include "sprites/weapons.hpp"

#include "base/context.hpp"
#include "sprites/arrow.hpp"
#include "sprites/living_object.hpp"

Weapon::Weapon(WeaponType type, int damage, int range)
    : weapon_type(type), attack_damage(damage), attack_range(range) {}

std::optional<Position> Weapon::get_field(const Position& start, Facing facing, int steps) {
    const Step step = step_of(facing);
    const int x = start.x() + step.dx * steps;
    const int y = start.y() + step.dy * steps;
    // Tested before a Position is built; both maxima still lie on the grid.
    if (x < 0 || x > Position::MAX_X || y < 0 || y > Position::MAX_Y) return std::nullopt;
    return Position(x, y);
}

std::string Weapon::player_sheet(bool) const { return "bow/walk"; }

SpritePtr Weapon::find_target(Context& context, SpriteType sprite_type, const Position& position, Facing facing) const {
    for (int step = 1; step <= attack_range; ++step) {
        const auto tile = get_field(position, facing, step);
        // Once a step is off the grid, further ones are too, so the loop just runs out.
        if (!tile) continue;
        const auto found = context.sprites->find_by_type_and_pos(sprite_type, *tile);
        if (!found.empty()) return found.front();
    }
    return nullptr;
}

bool Weapon::can_attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing) const {
    return find_target(context, sprite_type, position, facing) != nullptr;
}

void Weapon::attack(Context& context, SpriteType sprite_type, const Position& position, Facing facing) {
    // The blade is heard whether or not it meets anyone.
    context.play_sound(SoundEffect::SWORD_SWING);
    // The cast gives null both for no target and for a sprite that is no LivingObject; either way
    // nobody is hurt.
    const auto target = std::dynamic_pointer_cast<LivingObject>(find_target(context, sprite_type, position, facing));
    if (target) target->damage(context, attack_damage);
}

void Weapon::shoot(Context& context, const SpritePtr& projectile) {
    context.sprites->append(projectile);
    projectile->update(context);
}

Sword::Sword() : Weapon(WeaponType::SWORD, 2, 1) {}

std::string Sword::player_sheet(bool attacking) const { return attacking ? "sword/attack" : "sword/walk"; }

Bow::Bow() : Weapon(WeaponType::BOW, 1, 4) {}

// The arrow hurts whatever it meets, so the wanted kind plays no part.
void Bow::attack(Context& context, SpriteType, const Position& position, Facing facing) {
    context.play_sound(SoundEffect::BOW_SHOT);
    shoot(context, std::make_shared<Arrow>(position, facing, SHOT_RANGE, attack_damage));
}

SpitBow::SpitBow() : Weapon(WeaponType::BOW, 1, 4) {}

void SpitBow::attack(Context& context, SpriteType, const Position& position, Facing facing) {
    context.play_sound(SoundEffect::SPIT);
    // Damage is read at the shot, so a raised attack_damage counts from the next one.
    shoot(context, std::make_shared<SpitArrow>(position, facing, SHOT_RANGE, attack_damage));
}
