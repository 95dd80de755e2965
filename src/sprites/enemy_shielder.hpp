#pragma once

#include "sprites/enemy.hpp"

// Carries only a shield: closes in on the player and blocks its way, but never strikes.
class EnemyShielder : public Enemy {
public:
    EnemyShielder();
    static SpriteClass& sprite_class();
};
