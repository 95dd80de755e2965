#include "sprites/hpup.hpp"

Hpup::Hpup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Hpup::sprite_class() {
    static SpriteClass instance("Hpup", prepare(NAME));
    return instance;
}
