#pragma once

#include "base/sprite.hpp"

// The status strip left of the room: hearts and counters of the player.
class SideBar : public Sprite {
public:
    SideBar();
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    Picture image() const override { return _image; }
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

private:
    Picture _image;
};
