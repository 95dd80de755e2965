/*
 * Raises the player's upgrade count by one, and the attack damage of each weapon then in their
 * list.
 */
#include "sprites/dmgup.hpp"

#include "sprites/player.hpp"

Dmgup::Dmgup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Dmgup::sprite_class() {
    static SpriteClass instance("Dmgup", prepare(NAME));
    return instance;
}

void Dmgup::apply_to(Player& player) const {
    ++player.dmg_ups;
    for (const auto& weapon : player.weapon_list) ++weapon->attack_damage;
}
