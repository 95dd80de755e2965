#include "sprites/enemy_archer.hpp"

SpriteClass& EnemyArcher::sprite_class() {
    static SpriteClass instance("EnemyArcher", prepare_sheets("archer", 2, 1));
    return instance;
}

EnemyArcher::EnemyArcher() : Enemy(sprite_class()) {
    lifes = 2;
    max_lifes = 2;
    arm(make_weapons<SpitBow>());
    target_distance = 3;
}

void EnemyArcher::update(Context& context) {
    Enemy::update(context);
    // While spitting the archer holds its bow still; its walk starts again from the first frame.
    if (attack_phase > 0) animation_i = 0;
}
