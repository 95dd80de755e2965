/*
 * Plays out a blast on one tile with a single counter: update() raises animation_state as the
 * cooldown runs out, and image() turns that state into a burst frame or smoke until update() takes
 * the sprite out of the room.
 */
#include "sprites/explosion.hpp"

#include <algorithm>

#include "base/context.hpp"
#include "sprites/flash_style.hpp"

namespace {

void prepare(SpriteClass& cls, const Viewport*) {
    cls.prepare_frames("explosion", "weapon/bomb/explosion.png", Explosion::_ANIMATION_LENGTH, 1, 1);
    cls.prepare_picture("smoke", "weapon/bomb/smoke.png", 1, 1);
}

}  // namespace

SpriteClass& Explosion::sprite_class() {
    static SpriteClass instance("Explosion", prepare);
    return instance;
}

Explosion::Explosion(const Position& pos) : Sprite(sprite_class()) {
    position = pos;
    width = 1;
    height = 1;
}

void Explosion::update(Context& context) {
    // Strictly below zero: a cooldown that lands on exactly 0 waits a frame more.
    if (animation_cooldown < 0) {
        // The overshoot is dropped: at 40 ms a frame a state lasts three updates, so 120 ms.
        animation_cooldown = _ANIMATION_COOLDOWN;
        animation_state += 1;
    }
    if (animation_state == 2 * _ANIMATION_LENGTH) {
        context.remove_sprite(*this);
        return;
    }
    animation_cooldown -= context.delta_t;
}

Picture Explosion::image() const {
    if (animation_state < _ANIMATION_LENGTH) {
        // With calm flashes states 0 to 3 show frame 3 and state 4 shows frame 4.
        const int frame = FlashStyle::_CALM ? std::max(animation_state, CALM_FIRST_FRAME) : animation_state;
        return sprite_class().frames("explosion").at(static_cast<std::size_t>(frame));
    }
    return sprite_class().picture("smoke");
}
