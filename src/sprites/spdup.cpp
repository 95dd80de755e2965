#include "sprites/spdup.hpp"

Spdup::Spdup(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Spdup::sprite_class() {
    static SpriteClass instance("Spdup", prepare(NAME));
    return instance;
}
