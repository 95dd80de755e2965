#include "sprites/bossdoor.hpp"

#include "base/context.hpp"

SpriteClass& Bossdoor::sprite_class() {
    static SpriteClass instance("Bossdoor", prepare_views("room/boss_door_locked.png"));
    return instance;
}

Bossdoor::Bossdoor(const std::string& side, std::string leads_to, int keys_needed)
    : Doorway(sprite_class(), side, std::move(leads_to), keys_needed), locked(keys_needed) {}

void Bossdoor::update(Context& context) {
    (void)context;  // the lock rule reads the player's boss keys (with the player)
}
