/*
 * Sets up an enemy that is never armed, so `can_attack` stays false and no attack sheets are
 * needed.
 */
#include "sprites/enemy_shielder.hpp"

SpriteClass& EnemyShielder::sprite_class() {
    static SpriteClass instance("EnemyShielder", prepare_sheets("shielder", 4, 0));
    return instance;
}

EnemyShielder::EnemyShielder() : Enemy(sprite_class()) {
    lifes = 5;
    max_lifes = 5;
    target_distance = 0;
}
