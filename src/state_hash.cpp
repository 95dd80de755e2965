/*
 * Boils the state of a game down to one 32-bit number, which the recorder writes into a recording
 * about once a second of play. Each value passes byte by byte through a running hash, so the order
 * of the calls counts as much as the values: swapping two of them, or two sprites in the room's
 * list, gives another digest. The game itself is only read.
 */
#include "state_hash.hpp"

#include <cmath>
#include <string_view>
#include <typeinfo>

#include "game.hpp"
#include "main_menu/main_menu.hpp"
#include "sprites/living_object.hpp"
#include "sprites/player.hpp"

namespace {

class Digest {
public:
    void add(std::string_view bytes) {
        for (const char c : bytes) byte(static_cast<unsigned char>(c));
        // A zero ends each text; without it "ab" then "c" would feed the same bytes as "a" then
        // "bc".
        byte(0);
    }
    void add(long long value) {
        // Low byte first, by shifting, so the machine's byte order does not matter; -1 goes in as
        // eight bytes of 255.
        for (int i = 0; i < 8; ++i) byte(static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i)));
    }
    // Timers run in fractions of a millisecond; a thousandth is as fine as
    // play can tell them apart.
    void add_time(double value) { add(std::llround(value * 1000.0)); }
    std::uint32_t value() const { return hash_; }

private:
    void byte(unsigned char b) {
        // Xor before multiply, as in 32-bit FNV-1a, the product wrapping at 32 bits. Any change
        // here changes the digests that recordings hold.
        hash_ ^= b;
        hash_ *= 16777619u;
    }
    std::uint32_t hash_ = 2166136261u;
};

void add_living(Digest& digest, const LivingObject& creature) {
    digest.add(static_cast<long long>(creature.facing));
    digest.add(creature.lifes);
    digest.add(creature.max_lifes);
    digest.add(creature.attack_phase);
    digest.add(creature.moving ? 1 : 0);
    digest.add_time(creature.move_cooldown_current);
    digest.add_time(creature.move_cooldown());
    // No weapon still feeds a value, -1, so every creature adds equally many bytes.
    digest.add(creature.selected_weapon ? static_cast<long long>(creature.selected_weapon->weapon_type) : -1);
}

}  // namespace

std::uint32_t state_hash(const Game& game) {
    Digest digest;
    digest.add(game.running ? 1 : 0);
    digest.add(game.paused() ? 1 : 0);
    digest.add(game.current_floor ? std::string_view(game.current_floor->name) : "-");
    digest.add(game.current_room ? std::string_view(game.current_room->name) : "-");
    digest.add(game.context.change_room.value_or("-"));
    digest.add(game.context.change_level.value_or("-"));
    // Without a room there are no sprites to reach, so the digest ends with the names and
    // requests.
    if (!game.current_room) return digest.value();
    const Sprites& sprites = *game.current_room->sprites;
    digest.add(static_cast<long long>(sprites.size()));
    for (const SpritePtr& sprite : sprites) {
        // The kind by the class's own name: every build of ours mangles it alike.
        const Sprite& kind = *sprite;
        // Through a reference typeid yields the sprite's actual class, not Sprite.
        digest.add(typeid(kind).name());
        digest.add(static_cast<long long>(sprite->sprite_type()));
        digest.add(sprite->position ? sprite->position->x() : -1);
        digest.add(sprite->position ? sprite->position->y() : -1);
        digest.add(sprite->z_index);
        if (const auto* creature = dynamic_cast<const LivingObject*>(sprite.get())) add_living(digest, *creature);
        // The menu's choice, not its sound switch: a machine without sound
        // plays the same game.
        if (const auto* menu = dynamic_cast<const MainMenu*>(sprite.get())) {
            for (const int part : {menu->selected, menu->initial_ticks, menu->start ? 1 : 0, menu->exit ? 1 : 0}) {
                digest.add(part);
            }
            digest.add_time(menu->cooldown);
        }
        // The casts are tried independently, so one sprite can feed several blocks.
        if (const auto* player = dynamic_cast<const Player*>(sprite.get())) {
            for (const int counter :
                 {player->keys, player->boss_keys, player->dmg_ups, player->spd_ups, player->bomb_count}) {
                digest.add(counter);
            }
        }
    }
    return digest.value();
}
