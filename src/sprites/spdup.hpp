#pragma once

#include "sprites/item.hpp"

// A speed upgrade: the player's steps and actions take a tenth less time.
class Spdup : public Item {
public:
    static inline const std::string NAME = "/powerup/spd_up";
    Spdup(int x, int y);
    static SpriteClass& sprite_class();
    void apply_to(Player& player) const override;
};
