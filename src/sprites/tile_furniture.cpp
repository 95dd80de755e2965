/*
 * Places one-tile sprites and builds the function that prepares their picture.
 */
#include "sprites/tile_furniture.hpp"

TileFurniture::TileFurniture(SpriteClass& sprite_class, int x, int y) : Sprite(sprite_class) {
    position = Position(x, y);
    width = 1;
    height = 1;
}

SpriteClass::Prepare TileFurniture::one_tile_picture(std::string relative_path) {
    // Captured by value, as the function outlives this call.
    return [relative_path = std::move(relative_path)](SpriteClass& cls, const Viewport*) {
        cls.prepare_picture(PICTURE, relative_path, 1, 1);
    };
}
