#pragma once

#include <string>

#include "base/sprite.hpp"

// Furniture that fills one tile with one picture: the stair and the stones.
// Each concrete class keeps its own picture, scaled to a tile.
class TileFurniture : public Sprite {
public:
    Picture image() const override { return sprite_class().picture(PICTURE); }

protected:
    TileFurniture(SpriteClass& sprite_class, int x, int y);

    // How such a class prepares its picture: the file below the image
    // directory, loaded once, scaled to one tile on every propagation.
    static SpriteClass::Prepare one_tile_picture(std::string relative_path);

private:
    static inline const std::string PICTURE = "tile";
};
