/*
 * Gives creatures their common behaviour: stepping, pushing stones, striking, being hurt or
 * healed, and dropping a pickup at death. One timer, move_cooldown_current, gates the actions:
 * move(), swap() and attack() do nothing while it is above zero and restart it when they succeed,
 * and update() runs it down. A step changes position at once, while rect() lets the picture catch
 * up according to the time left. moving and attack_phase record what that time is being spent on.
 */
#include "sprites/living_object.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/context.hpp"
#include "platform/random.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/door.hpp"
#include "sprites/flash_style.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/stone.hpp"

int LivingObject::floor_div(int a, int b) { return static_cast<int>(std::floor(static_cast<double>(a) / b)); }

namespace {

// The length a flash runs for from now: its own, or calmed, at least
// CALM_FLASH and never cut short by another blow.
double flash_for(double running, int length) {
    return FlashStyle::_CALM ? std::max(running, static_cast<double>(LivingObject::CALM_FLASH)) : length;
}

}  // namespace

LivingObject::LivingObject(SpriteClass& sprite_class, double width_tiles, double height_tiles) : Sprite(sprite_class) {
    width = width_tiles;
    height = height_tiles;
    z_index = ZIndex::PLAYGROUND + 1;
}

void LivingObject::move(Facing direction, Context& context) {
    if (move_cooldown_current > 0) return;
    attack_phase = 0;
    // Set before the obstacle checks: a blocked creature still turns, at no cost in time, and
    // push_stones_on() pushes the way it faces.
    facing = direction;

    std::optional<Position> target;
    try {
        target = neighbour(*position, direction);
    } catch (const GameError&) {
        return;  // the edge of the grid: the creature only turns
    }

    if (!context.sprites->find_by_type_and_pos(SpriteType::STATIC, *target).empty()) {
        // A stone is in the way: pushed or not, the creature stays on its tile.
        push_stones_on(*target, context);
        return;
    }
    for (SpriteType blocker : {SpriteType::ENEMY, SpriteType::PLAYER}) {
        if (!context.sprites->find_by_type_and_pos(blocker, *target).empty()) return;
    }
    if (is_border(*target) && !is_door_center(*context.sprites, *target)) return;

    position = *target;
    move_cooldown_current = move_cooldown();
    moving = true;
    z_index = ZIndex::PLAYGROUND + target->y();
}

void LivingObject::push_stones_on(const Position& target, Context& context) {
    for (const SpritePtr& sprite : context.sprites->find_by_type_and_pos(SpriteType::STATIC, target)) {
        // Other static sprites fail the cast and are left alone. A stone that does not give way
        // costs no cooldown, so the push can be tried again in the next frame.
        auto* stone = dynamic_cast<MovableStone*>(sprite.get());
        if (stone && stone->move(facing, context)) {
            // The push is this creature's action: it waits a full step where it stands.
            moving = false;
            move_cooldown_current = move_cooldown();
        }
    }
}

void LivingObject::arm(WeaponList weapons) {
    weapon_list = std::move(weapons);
    // A bare pointer into weapon_list, so it must be set anew whenever the list is replaced; null
    // means unarmed.
    selected_weapon = weapon_list.empty() ? nullptr : weapon_list.front().get();
}

bool LivingObject::swap() {
    if (move_cooldown_current > 0 || weapon_list.empty()) return false;
    const auto current = std::find_if(weapon_list.begin(), weapon_list.end(),
                                      [this](const auto& weapon) { return weapon.get() == selected_weapon; });
    // A selection missing from the list gives size() here, and the wrap below then picks the first
    // weapon. With three weapons index 2 goes to 0; with one, next equals old_index and the swap
    // is refused without a cooldown.
    const std::size_t old_index = static_cast<std::size_t>(current - weapon_list.begin());
    std::size_t next = old_index + 1;
    if (next >= weapon_list.size()) next = 0;
    if (next == old_index) return false;
    selected_weapon = weapon_list[next].get();
    moving = false;
    move_cooldown_current = move_cooldown();
    return true;
}

void LivingObject::update(Context& context) {
    if (animation_cooldown < 0) {
        animation_cooldown = miliseconds_per_frame();
        if (++animation_i >= animation_length()) animation_i = 0;
    }
    animation_cooldown -= context.delta_t;

    if (damage_current > 0) damage_current = std::max(0.0, damage_current - context.delta_t);
    if (heal_current > 0) heal_current = std::max(0.0, heal_current - context.delta_t);

    if (move_cooldown_current > 0) {
        move_cooldown_current -= context.delta_t;
        if (attack_phase > 0) {
            moving = false;
            // With a cooldown of 400 ms, phase 1 lasts while 200 or more remain and phase 2
            // follows below that. The update that reaches zero still passes through here; the next
            // one ends the attack.
            attack_phase = 2 * move_cooldown_current < move_cooldown() ? 2 : 1;
        }
    } else {
        moving = false;
        if (attack_phase != 0) {
            attack_phase = 0;
            animation_i = 0;
            animation_cooldown = miliseconds_per_frame();
        }
    }
}

bool LivingObject::can_attack(Context& context, SpriteType sprite_type) const {
    return selected_weapon && selected_weapon->can_attack(context, sprite_type, *position, facing);
}

void LivingObject::attack(Context& context, SpriteType sprite_type) {
    if (move_cooldown_current > 0 || !selected_weapon) return;
    // May still be true from the last step; rect() would then slide the picture in once more
    // during the new cooldown.
    moving = false;
    // The archer's spit shows its swing too: it is no bow.
    if (selected_weapon->shows_swing()) attack_phase = 1;
    move_cooldown_current = move_cooldown();
    selected_weapon->attack(context, sprite_type, *position, facing);
}

void LivingObject::heal(int heal) {
    lifes = lifes + heal <= max_lifes ? lifes + heal : max_lifes;
    if (heal > 0) heal_current = flash_for(heal_current, HEAL_FLASH);
}

void LivingObject::damage(Context& context, int damage) {
    lifes -= damage;
    if (damage > 0) damage_current = flash_for(damage_current, DAMAGE_FLASH);
    // Checked whatever the amount. The death sound takes the place of the hurt sound, and a blow
    // of 0 to a living creature is silent and does not flash.
    if (lifes <= 0) {
        context.play_sound(death_sound());
        die(context);
    } else if (damage > 0) {
        context.play_sound(hurt_sound());
    }
}

std::optional<Rect> LivingObject::rect() const {
    auto box = bounding_box();
    if (!box) return box;
    const int tile = tile_size;
    box->y += floor_div(-tile, 2);
    if (moving) {
        // Where ease() gives 0.5 on a 64 pixel tile, a step right draws the box 32 pixels left of
        // the new tile. This relies on facing still being the step's direction, which move()
        // ensures by refusing to turn during the cooldown.
        const double progress = ease(move_cooldown_current / move_cooldown());
        const int offset = static_cast<int>(tile * progress);
        // The picture still lies part of the way back on the tile it came from.
        const Step step = step_of(facing);
        box->x -= step.dx * offset;
        box->y -= step.dy * offset;
    }
    return box;
}

std::optional<Rect> LivingObject::rect_with_left_swing() const {
    // Named with its class because subclasses call this from their own rect(); a plain rect()
    // would land in that override and recurse without end.
    auto box = LivingObject::rect();
    if (box && attack_phase > 0 && facing == Facing::FACING_LEFT) {
        // The left swing is drawn from further left, so the blade hangs over the next tile.
        const int growth = static_cast<int>(width * tile_size) / 2;
        // For a width of 1 and 64 pixel tiles growth is 32: x moves left by 16 here and 16 below
        // while w gains 32, so the right edge stays put.
        box->x -= growth / 2;
        box->w += growth;
        box->x += floor_div(-tile_size, 4);
    }
    return box;
}

void LivingObject::die(Context& context) {
    // Strong creatures (the player) never drop anything.
    if (max_lifes < 6) drop(context, _DROP_HEART_CHANCE, _DROP_BOMB_CHANCE, _DROP_POWERUP_CHANCE);
    context.remove_sprite(*this);
}

void LivingObject::drop(Context& context, int heart_chance, int bomb_chance, int power_up_chance) {
    const int r = Random::uniform_int(1, 101);
    const auto [x, y] = *position;
    SpritePtr pickup;
    switch (drop_for(r, heart_chance, bomb_chance, power_up_chance)) {
        case Drop::HEART: pickup = std::make_shared<Hpup>(x, y); break;
        case Drop::BOMB: pickup = std::make_shared<Bomb>(x, y); break;
        case Drop::POWER_UP: pickup = std::make_shared<Dmgup>(x, y); break;
        case Drop::NOTHING: return;
    }
    context.sprites->append(std::move(pickup));
}

LivingObject::Drop LivingObject::drop_for(int r, int heart_chance, int bomb_chance, int power_up_chance) {
    // Each bound is the first roll past its band. Chances of 10, 5 and 3 give 11, 16 and 19: rolls
    // 1 to 10 are a heart, 11 to 15 a bomb, 16 to 18 a power-up. A chance of 0 leaves its band
    // empty.
    const int h = 1 + heart_chance;
    const int b = h + bomb_chance;
    const int p = b + power_up_chance;
    if (r < h) return Drop::HEART;
    if (r < b) return Drop::BOMB;
    if (r < p) return Drop::POWER_UP;
    return Drop::NOTHING;
}

Picture LivingObject::image() const {
    Picture picture = _image();
    if (!picture) return picture;
    const Color tints[] = {FlashStyle::_CALM ? CALM_DAMAGE_TINT : DAMAGE_TINT,
                           FlashStyle::_CALM ? CALM_HEAL_TINT : HEAL_TINT};
    const bool running[] = {damage_current > 0, heal_current > 0};
    for (int i = 0; i < 2; ++i) {
        if (!running[i]) continue;
        // A fresh copy each time: the frame is a view into the class's shared sheet.
        picture = picture.copy();
        picture.multiply(tints[i]);
    }
    return picture;
}
