#pragma once

#include <array>
#include <string_view>

// The short sounds of the game's moments, each from its own file
// "sound/sfx/<name>.ogg" of the resource tree.
enum class SoundEffect {
    SWORD_SWING,   // a sword attack starts, on a creature or on empty air
    BOW_SHOT,      // the player looses an arrow
    SPIT,          // an archer spits
    HIT,           // an enemy loses lives and lives on
    ENEMY_DIES,    // an enemy's lives run out
    HURT,          // the player loses lives and lives on
    PLAYER_DIES,   // the player's lives run out
    BOMB_LAID,     // the player lays a bomb
    FUSE,          // a lit bomb enters its last second
    EXPLOSION,     // a bomb blasts
    STONE_PUSHED,  // a movable stone starts to slide
    STONE_BREAKS,  // a blast destroys a cracked stone
    PICKUP_KEY,    // a key or boss key is collected
    PICKUP_HEART,  // a heart is collected
    PICKUP_ITEM,   // an upgrade or a bomb is collected
    DOOR_UNLOCKS,  // a locked door opens for the player, the first time only
    LOCKED,        // the player walks against a door that stays shut
    STAIRS,        // the player takes a stair
    DOOR_PASSED,   // the player walks through a door into the next room
    WEAPON_SWAP,   // the player takes up the other weapon
    MENU_MOVE,     // the menu's selection moves
    MENU_CHOOSE,   // a menu entry is chosen
};

inline constexpr std::array ALL_SOUND_EFFECTS = {
    SoundEffect::SWORD_SWING, SoundEffect::BOW_SHOT,     SoundEffect::SPIT,         SoundEffect::HIT,
    SoundEffect::ENEMY_DIES,  SoundEffect::HURT,         SoundEffect::PLAYER_DIES,  SoundEffect::BOMB_LAID,
    SoundEffect::FUSE,        SoundEffect::EXPLOSION,    SoundEffect::STONE_PUSHED, SoundEffect::STONE_BREAKS,
    SoundEffect::PICKUP_KEY,  SoundEffect::PICKUP_HEART, SoundEffect::PICKUP_ITEM,  SoundEffect::DOOR_UNLOCKS,
    SoundEffect::LOCKED,      SoundEffect::STAIRS,       SoundEffect::DOOR_PASSED,  SoundEffect::WEAPON_SWAP,
    SoundEffect::MENU_MOVE,   SoundEffect::MENU_CHOOSE,
};

// The effect's file name without its ".ogg".
constexpr std::string_view sound_effect_name(SoundEffect effect) {
    switch (effect) {
        case SoundEffect::SWORD_SWING: return "sword_swing";
        case SoundEffect::BOW_SHOT: return "bow_shot";
        case SoundEffect::SPIT: return "spit";
        case SoundEffect::HIT: return "hit";
        case SoundEffect::ENEMY_DIES: return "enemy_dies";
        case SoundEffect::HURT: return "hurt";
        case SoundEffect::PLAYER_DIES: return "player_dies";
        case SoundEffect::BOMB_LAID: return "bomb_laid";
        case SoundEffect::FUSE: return "fuse";
        case SoundEffect::EXPLOSION: return "explosion";
        case SoundEffect::STONE_PUSHED: return "stone_pushed";
        case SoundEffect::STONE_BREAKS: return "stone_breaks";
        case SoundEffect::PICKUP_KEY: return "pickup_key";
        case SoundEffect::PICKUP_HEART: return "pickup_heart";
        case SoundEffect::PICKUP_ITEM: return "pickup_item";
        case SoundEffect::DOOR_UNLOCKS: return "door_unlocks";
        case SoundEffect::LOCKED: return "locked";
        case SoundEffect::STAIRS: return "stairs";
        case SoundEffect::DOOR_PASSED: return "door_passed";
        case SoundEffect::WEAPON_SWAP: return "weapon_swap";
        case SoundEffect::MENU_MOVE: return "menu_move";
        case SoundEffect::MENU_CHOOSE: return "menu_choose";
    }
    return "";
}
