#include "sprites/key.hpp"

Key::Key(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Key::sprite_class() {
    static SpriteClass instance("Key", prepare(NAME));
    return instance;
}

BossKey::BossKey(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& BossKey::sprite_class() {
    static SpriteClass instance("BossKey", prepare(NAME));
    return instance;
}
