#include "sprites/sidebar.hpp"

#include "base/context.hpp"

SpriteClass& SideBar::sprite_class() {
    static SpriteClass instance("SideBar", nullptr);
    return instance;
}

SideBar::SideBar() : Sprite(sprite_class()) {
    position.reset();
    z_index = ZIndex::SKY + 10;
}

void SideBar::update(Context& context) { (void)context; }

std::optional<Rect> SideBar::rect() const { return Rect{0, 0, 3 * tile_size, 9 * tile_size}; }
