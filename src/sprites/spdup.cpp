/*
 * Counts the upgrade on the player, then shortens that player's own cooldown.
 */
#include "sprites/spdup.hpp"

#include "sprites/player.hpp"

Spdup::Spdup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Spdup::sprite_class() {
    static SpriteClass instance("Spdup", prepare(NAME));
    return instance;
}

void Spdup::apply_to(Player& player) const {
    ++player.spd_ups;
    // A cooldown of 200 becomes 180.
    player.own_move_cooldown = player.move_cooldown() * Player::SPEED_UP_FACTOR;
}
