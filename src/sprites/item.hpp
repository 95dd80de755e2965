#pragma once

#include <string>

#include "base/sound_effect.hpp"
#include "base/sprite.hpp"

class Player;

// A pickup lying on one tile until the player walks onto it; the player
// applies its effect. Each concrete pickup keeps its own picture,
// "items" + name + ".png", scaled to one tile.
class Item : public Sprite {
public:
    void update(Context& context) override;
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::ITEM; }
    // Heard as the player collects it: upgrades and bombs share one sound.
    virtual SoundEffect pickup_sound() const { return SoundEffect::PICKUP_ITEM; }
    // What picking it up does to the player.
    virtual void apply_to(Player& player) const = 0;

protected:
    // `name` is the picture's path below "items", beginning with "/".
    Item(SpriteClass& sprite_class, const std::string& name, int x, int y);
    // The picture preparation every concrete pickup class shares.
    static SpriteClass::Prepare prepare(const std::string& name);
};

// A bomb lying on the floor; the player adds it to its bomb count.
class Bomb : public Item {
public:
    static inline const std::string NAME = "/bomb/bomb";
    Bomb(int x, int y);
    static SpriteClass& sprite_class();
    void apply_to(Player& player) const override;
};
