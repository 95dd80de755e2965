#pragma once

#include <cstdlib>

#include "base/sprite.hpp"

// A lit bomb on the floor. It burns for two seconds, then blasts the 3 x 3
// block around it: every creature there loses 4 lives, the player who laid
// it included, and breakable stones there crumble. Nobody picks it up.
class DetonatingBomb : public Sprite {
public:
    static constexpr int _ANIMATION_LENGTH = 2;
    static constexpr double _MILISECONDS_PER_FRAME = 200;
    static constexpr double _COOK_TIME = 2000;
    static constexpr int _BLAST_DAMAGE = 4;
    // Cook time left when the fuse starts to tick audibly.
    static constexpr double _FUSE_SOUND_TIME = 1000;
    // Tiles the blast reaches from its centre, across and along the diagonals.
    static constexpr int BLAST_REACH = 1;

    DetonatingBomb(int x, int y);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    // The blast; the bomb leaves the room and an explosion takes its place.
    void detonate(Context& context);
    // Whether the blast will hit what stands on `tile`.
    bool reaches(const Position& tile) const {
        return std::abs(tile.x() - x) <= BLAST_REACH && std::abs(tile.y() - y) <= BLAST_REACH;
    }
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::ITEM; }

    // The blast's centre tile.
    int x;
    int y;
    double cook_time = _COOK_TIME;
    int animation_i = 0;
    double animation_cooldown = 0;

private:
    // What the blast does to one sprite in its block.
    static void blast(const SpritePtr& sprite, Context& context);
};
