/*
 * Gives pickups their shared one-tile shape and picture handling, and defines the bomb pickup.
 * Construction checks the source picture first, the class's prepare function loads it, and the
 * player later calls `apply_to` and removes the item.
 */
#include "sprites/item.hpp"

#include "sprites/player.hpp"

namespace {

// One key serves the different pickups because each concrete class has its own SpriteClass to hold
// it.
const std::string PICTURE_KEY = "item";

// The name brings its own slash: "/bomb/bomb" becomes "items/bomb/bomb.png".
std::string picture_path(const std::string& name) { return "items" + name + ".png"; }

// Checks the source picture before the class registers, so a missing file
// fails the construction without leaving a half-prepared class behind.
SpriteClass& with_source_picture(SpriteClass& sprite_class, const std::string& name) {
    sprite_class.check_picture(picture_path(name));
    return sprite_class;
}

}  // namespace

Item::Item(SpriteClass& sprite_class, const std::string& name, int x, int y)
    : Sprite(with_source_picture(sprite_class, name)) {
    width = 1;
    height = 1;
    z_index = ZIndex::GROUND;
    position = Position(x, y);
}

SpriteClass::Prepare Item::prepare(const std::string& name) {
    return [path = picture_path(name)](SpriteClass& sprite_class, const Viewport*) {
        sprite_class.prepare_picture(PICTURE_KEY, path, 1, 1);
    };
}

void Item::update(Context& context) { (void)context; }

Picture Item::image() const { return Sprite::sprite_class().picture(PICTURE_KEY); }

Bomb::Bomb(int x, int y) : Item(sprite_class(), NAME, x, y) {}

SpriteClass& Bomb::sprite_class() {
    static SpriteClass instance("Bomb", prepare(NAME));
    return instance;
}

void Bomb::apply_to(Player& player) const { ++player.bomb_count; }
