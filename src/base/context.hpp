#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "base/inputs.hpp"
#include "base/sound_effect.hpp"
#include "base/sprites.hpp"

// The per-frame record every sprite receives: the frame's input, the current
// room's own sprite list, the length of the previous frame and the requests
// by which sprites ask the game to change room or floor, report a loss or
// sound an effect.
class Context {
public:
    InputEvents input_events;
    // The current room's list itself, shared so it outlives a rebuilt world
    // for the rest of the frame.
    std::shared_ptr<Sprites> sprites = std::make_shared<Sprites>();
    int delta_t = 0;
    std::optional<std::string> change_room;
    std::optional<std::string> change_level;
    // The floor a coming `change_level` will name, told as soon as it is
    // known (the menu's start waits for its label to fly out): the game
    // meanwhile makes the pictures of that floor's first room.
    std::optional<std::string> level_ahead;
    bool lost = false;
    // The effects asked for in this frame; the game plays each once when the frame's updates are done.
    std::set<SoundEffect> sound_effects;

    // Removes that very sprite from the current room's list.
    void remove_sprite(const Sprite& sprite) { sprites->remove(sprite); }
    void play_sound(SoundEffect effect) { sound_effects.insert(effect); }
};
