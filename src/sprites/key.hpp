#pragma once

#include "sprites/item.hpp"

// Opens locked doors: a door lets through a player with enough keys. Keys are counted, never spent.
class Key : public Item {
public:
    static inline const std::string NAME = "/key/key";
    Key(int x, int y);
    static SpriteClass& sprite_class();
    SoundEffect pickup_sound() const override { return SoundEffect::PICKUP_KEY; }
    void apply_to(Player& player) const override;
};

// Opens boss doors. Not a Key: a boss key never counts as a key.
class BossKey : public Item {
public:
    static inline const std::string NAME = "/key/boss_key";
    BossKey(int x, int y);
    static SpriteClass& sprite_class();
    SoundEffect pickup_sound() const override { return SoundEffect::PICKUP_KEY; }
    void apply_to(Player& player) const override;
};
