/*
 * Burns down a timer, flickers between its frames meanwhile, and then blasts the cells around its
 * centre. The update that brings the timer to zero or below still animates; the following one
 * detonates. Detonation visits the cells one after another, then adds the explosion and removes
 * the bomb itself.
 */
#include "sprites/bomb.hpp"

#include "base/context.hpp"
#include "sprites/explosion.hpp"
#include "sprites/living_object.hpp"
#include "sprites/stone.hpp"

namespace {

void prepare(SpriteClass& cls, const Viewport*) {
    cls.prepare_frames("burning", "weapon/bomb/bomb.png", DetonatingBomb::_ANIMATION_LENGTH, 1, 1);
}

// Both limits are inclusive. A bomb at (0, 0) therefore blasts four cells only: (0, 0), (0, 1),
// (1, 0) and (1, 1).
bool on_grid(int x, int y) { return x >= 0 && x <= Position::MAX_X && y >= 0 && y <= Position::MAX_Y; }

}  // namespace

SpriteClass& DetonatingBomb::sprite_class() {
    static SpriteClass instance("DetonatingBomb", prepare);
    return instance;
}

DetonatingBomb::DetonatingBomb(int centre_x, int centre_y) : Sprite(sprite_class()), x(centre_x), y(centre_y) {
    position = Position(x, y);
    width = 1;
    height = 1;
    z_index = ZIndex::GROUND;
}

void DetonatingBomb::update(Context& context) {
    if (cook_time > 0) {
        // Compared before and after the subtraction so that the sound starts just once, in the
        // frame that crosses the mark: 1010 less 16 gives 994 and plays, and the next frame
        // already begins below it.
        const bool fuse_was_quiet = cook_time > _FUSE_SOUND_TIME;
        cook_time -= context.delta_t;
        if (fuse_was_quiet && cook_time <= _FUSE_SOUND_TIME) context.play_sound(SoundEffect::FUSE);
    } else {
        detonate(context);
        return;
    }
    if (animation_cooldown < 0) {
        animation_cooldown = _MILISECONDS_PER_FRAME;
        animation_i = (animation_i + 1) % _ANIMATION_LENGTH;
    }
    animation_cooldown -= context.delta_t;
}

void DetonatingBomb::detonate(Context& context) {
    // Column by column, each column top to bottom; cells off the grid are skipped.
    for (int i = -BLAST_REACH; i <= BLAST_REACH; ++i) {
        for (int j = -BLAST_REACH; j <= BLAST_REACH; ++j) {
            if (!on_grid(x + i, y + j)) continue;
            // Taken before anything in the cell changes: a drop that a dying
            // creature leaves there is not caught by this blast.
            for (const SpritePtr& sprite : context.sprites->find_by_pos(Position(x + i, y + j))) {
                // The bomb meets itself in the centre cell. Being an item and no breakable stone,
                // it passes through untouched and is removed after the loop.
                blast(sprite, context);
            }
        }
    }
    context.sprites->append(std::make_shared<Explosion>(Position(x, y)));
    context.play_sound(SoundEffect::EXPLOSION);
    context.remove_sprite(*this);
}

void DetonatingBomb::blast(const SpritePtr& sprite, Context& context) {
    const SpriteType kind = sprite->sprite_type();
    if (kind == SpriteType::ENEMY || kind == SpriteType::PLAYER) {
        if (auto* creature = dynamic_cast<LivingObject*>(sprite.get())) creature->damage(context, _BLAST_DAMAGE);
    } else if (dynamic_cast<BreakableStone*>(sprite.get()) != nullptr) {
        context.remove_sprite(*sprite);
        context.play_sound(SoundEffect::STONE_BREAKS);
    }
    // Other bombs, plain and movable stones, items, doors and arrows stay.
}

Picture DetonatingBomb::image() const {
    return sprite_class().frames("burning").at(static_cast<std::size_t>(animation_i));
}
