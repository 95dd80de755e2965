#pragma once

#include "sprites/item.hpp"

// A heart: heals the player by _HEAL lives, never beyond its maximum.
class Hpup : public Item {
public:
    static inline const std::string NAME = "/powerup/hp_up";
    // Lives one heart restores; the menu's difficulty changes it for hearts already lying about too.
    static inline int _HEAL = 1;
    Hpup(int x, int y);
    static SpriteClass& sprite_class();
    SoundEffect pickup_sound() const override { return SoundEffect::PICKUP_HEART; }
    void apply_to(Player& player) const override;
};
