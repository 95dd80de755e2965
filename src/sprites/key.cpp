/*
 * Defines two pickups that share the item code and differ in picture and in the player counter
 * they raise by one, `keys` or `boss_keys`.
 */
#include "sprites/key.hpp"

#include "sprites/player.hpp"

Key::Key(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Key::sprite_class() {
    static SpriteClass instance("Key", prepare(NAME));
    return instance;
}

void Key::apply_to(Player& player) const { ++player.keys; }

BossKey::BossKey(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& BossKey::sprite_class() {
    static SpriteClass instance("BossKey", prepare(NAME));
    return instance;
}

void BossKey::apply_to(Player& player) const { ++player.boss_keys; }
