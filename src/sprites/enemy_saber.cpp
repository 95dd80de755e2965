/*
 * Sets up a melee enemy whose goal is the player's own tile, with two-frame attacks.
 */
#include "sprites/enemy_saber.hpp"

SpriteClass& EnemySaber::sprite_class() {
    static SpriteClass instance("EnemySaber", prepare_sheets("saber", 4, 2));
    return instance;
}

EnemySaber::EnemySaber() : Enemy(sprite_class()) {
    lifes = 3;
    max_lifes = 3;
    arm(make_weapons<Sword>());
    target_distance = 0;
}
