#pragma once

#include <string>

#include "sprites/tile_furniture.hpp"

// A stair to another floor: the player standing on it asks for that floor.
// The floor name "exit" ends the game instead.
class Stair : public TileFurniture {
public:
    Stair(int x, int y, std::string next_level);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    std::string next_level;

private:
    // Whether the player stood on the stair in the last frame.
    bool occupied_ = false;
};
