#include "sprites/hpup.hpp"

#include "sprites/player.hpp"

Hpup::Hpup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Hpup::sprite_class() {
    static SpriteClass instance("Hpup", prepare(NAME));
    return instance;
}

// The heal of the moment of pickup: the difficulty may have changed since the heart appeared.
void Hpup::apply_to(Player& player) const { player.heal(_HEAL); }
