#pragma once

#include "sprites/item.hpp"

// A damage upgrade: every weapon the player carries hits one life harder.
class Dmgup : public Item {
public:
    static inline const std::string NAME = "/powerup/dmg_up";
    Dmgup(int x, int y);
    static SpriteClass& sprite_class();
    void apply_to(Player& player) const override;
};
