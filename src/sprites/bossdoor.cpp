#include "sprites/bossdoor.hpp"

#include "base/context.hpp"
#include "sprites/player.hpp"

SpriteClass& Bossdoor::sprite_class() {
    static SpriteClass instance("Bossdoor", prepare_views("room/boss_door_locked.png"));
    return instance;
}

Bossdoor::Bossdoor(const std::string& side, std::string leads_to, int keys_needed)
    : Doorway(sprite_class(), side, std::move(leads_to), keys_needed), locked(keys_needed) {}

void Bossdoor::update(Context& context) {
    // Only a player in the doorway is looked at; otherwise the last state stays.
    const auto player = std::dynamic_pointer_cast<Player>(lone_player_on_center(context));
    if (!player) {
        centre_left();
        return;
    }
    const int was_locked = locked;
    locked = key_count - player->boss_keys;
    // A player coming in through the door faces away from it: it opens silently behind them.
    if (player->facing != facing) return;
    if (locked != 0) {
        refuse(context);
        return;
    }
    if (was_locked != 0) context.play_sound(SoundEffect::DOOR_UNLOCKS);
    pass(context);
}
