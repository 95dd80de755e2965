#include "sprites/player.hpp"

#include <string>
#include <typeinfo>

#include "base/context.hpp"
#include "sprites/bomb.hpp"
#include "sprites/item.hpp"

namespace {

bool is_movement(InputEvent event) {
    return event == InputEvent::MOVE_UP || event == InputEvent::MOVE_DOWN || event == InputEvent::MOVE_LEFT ||
           event == InputEvent::MOVE_RIGHT;
}

// Sheets are kept under "<weapon>/<action>/<facing>", the same as their files below "player/".
std::string sheet_key(const std::string& weapon_action, Facing facing) {
    return weapon_action + "/" + facing_name(facing);
}

void prepare_sheets(SpriteClass& sprite_class, const Viewport*) {
    const double w = Player::_WIDTH;
    const double h = Player::_HEIGHT;
    for (Facing facing : ALL_FACINGS) {
        for (const std::string walk : {"sword/walk", "bow/walk"}) {
            const std::string key = sheet_key(walk, facing);
            sprite_class.prepare_frames(key, "player/" + key + ".png", 4, w, h);
        }
        // Sideways swings reach half a tile past the player's own tile.
        const std::string attack = sheet_key("sword/attack", facing);
        sprite_class.prepare_frames(attack, "player/" + attack + ".png", 2, w * (is_sideways(facing) ? 1.5 : 1), h);
    }
}

}  // namespace

SpriteClass& Player::sprite_class() {
    static SpriteClass instance("Player", prepare_sheets);
    return instance;
}

Player::Player() : LivingObject(sprite_class(), _WIDTH, _HEIGHT) {
    animation_i = 0;
    lifes = 8;
    max_lifes = 8;
    facing = Facing::FACING_DOWN;
    arm(make_weapons<Sword, Bow>());
}

void Player::update(Context& context) {
    LivingObject::update(context);
    find_item(context);
    // Presses first: while a direction is held, the step taken this frame would
    // start the cooldown and refuse a press made in the very frame the player
    // became ready, so Space, E and Q would be lost while walking.
    for (InputEvent event : context.input_events) {
        if (!is_movement(event)) handle(event, context);
    }
    for (InputEvent event : context.input_events) {
        if (is_movement(event)) handle(event, context);
    }
}

void Player::handle(InputEvent event, Context& context) {
    switch (event) {
        case InputEvent::SWAP:
            if (swap()) context.play_sound(SoundEffect::WEAPON_SWAP);
            break;
        case InputEvent::ATTACK: attack(context, SpriteType::ENEMY); break;
        case InputEvent::BOMB: bomb(context); break;
        case InputEvent::MOVE_UP: move(Facing::FACING_UP, context); break;
        case InputEvent::MOVE_DOWN: move(Facing::FACING_DOWN, context); break;
        case InputEvent::MOVE_LEFT: move(Facing::FACING_LEFT, context); break;
        case InputEvent::MOVE_RIGHT: move(Facing::FACING_RIGHT, context); break;
        case InputEvent::QUIT:
        case InputEvent::MAP: break;  // the game's, not the player's
    }
}

void Player::find_item(Context& context) {
    for (const SpritePtr& item : context.sprites->find_by_type_and_pos(SpriteType::ITEM, *position)) {
        const auto* pickup = dynamic_cast<const Item*>(item.get());
        if (!pickup) continue;  // a lit bomb burns where it lies
        pickup->apply_to(*this);
        context.play_sound(pickup->pickup_sound());
        context.remove_sprite(*item);
    }
}

void Player::bomb(Context& context) {
    if (move_cooldown_current > 0 || bomb_count <= 0) return;
    --bomb_count;
    place_lit_bomb(context);
    context.play_sound(SoundEffect::BOMB_LAID);
}

void Player::place_lit_bomb(Context& context) {
    context.sprites->append(std::make_shared<DetonatingBomb>(position->x(), position->y()));
}

void Player::die(Context& context) {
    LivingObject::die(context);
    context.lost = true;
}

Picture Player::_image() const {
    if (!selected_weapon) return {};
    const std::string action = selected_weapon->player_sheet(attack_phase != 0);
    const auto& frames = Sprite::sprite_class().frames(sheet_key(action, facing));
    const int frame = attack_phase == 0 ? animation_i : attack_phase - 1;
    return frames.at(static_cast<std::size_t>(frame));
}

std::optional<Rect> Player::rect() const { return rect_with_left_swing(); }

void Player::take_over_from(const Sprite& previous) {
    const auto* old = dynamic_cast<const Player*>(&previous);
    if (!old || !old->selected_weapon) return;
    const Weapon& chosen = *old->selected_weapon;
    // The very same kind of weapon: a subclass is another weapon. The last match wins.
    for (const auto& weapon : weapon_list) {
        const Weapon& offered = *weapon;
        if (typeid(offered) == typeid(chosen)) selected_weapon = weapon.get();
    }
}
