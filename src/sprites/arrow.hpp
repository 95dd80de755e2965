#pragma once

#include <string>

#include "base/sprite.hpp"

// A bow's projectile: flies one tile per step in a straight line and hurts
// every creature it meets, whoever shot it. It leaves the room when it hits,
// at the grid's edge, or after its range is used up.
class Arrow : public Sprite {
public:
    static constexpr double _MILISECONDS_PER_TILE = 50;

    Arrow(const Position& pos, Facing facing, int range, int damage);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    Facing facing;
    int range;
    // Fixed when shot: upgrades collected during the flight do not change it.
    int damage;
    double movement_cooldown = 0;

protected:
    Arrow(SpriteClass& sprite_class, const Position& pos, Facing facing, int range, int damage);
    // Cuts the four 500 x 500 facing views out of a sheet and scales them to a tile.
    static SpriteClass::Prepare prepare_views(std::string sheet_path);

private:
    // Damages the creatures on `tile`, enemies first; true if any was there.
    bool hit_creatures_on(const Position& tile, Context& context) const;
};

// The archer's spit: an arrow in every way but its looks.
class SpitArrow : public Arrow {
public:
    SpitArrow(const Position& pos, Facing facing, int range, int damage);
    static SpriteClass& sprite_class();
};
