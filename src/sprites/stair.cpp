#include "sprites/stair.hpp"

#include "base/context.hpp"

SpriteClass& Stair::sprite_class() {
    static SpriteClass instance("Stair", one_tile_picture("room/stair.png"));
    return instance;
}

Stair::Stair(int x, int y, std::string floor_name)
    : TileFurniture(sprite_class(), x, y), next_level(std::move(floor_name)) {
    z_index = ZIndex::GROUND;
}

void Stair::update(Context& context) {
    // Stepping on is all it takes; two players on one stair would be a broken room.
    const bool taken = context.sprites->find_by_type_and_pos(SpriteType::PLAYER, *position).size() == 1;
    if (taken) {
        context.change_level = next_level;
        // A floor that cannot be entered keeps the player here, asking again every frame.
        if (!occupied_) context.play_sound(SoundEffect::STAIRS);
    }
    occupied_ = taken;
}
