#include "sprites/dmgup.hpp"

Dmgup::Dmgup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Dmgup::sprite_class() {
    static SpriteClass instance("Dmgup", prepare(NAME));
    return instance;
}
