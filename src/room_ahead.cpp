#include "room_ahead.hpp"

#include <algorithm>
#include <utility>

#include "base/floor.hpp"
#include "base/game_error.hpp"
#include "base/music_manager.hpp"
#include "base/room.hpp"
#include "base/sprite_class.hpp"
#include "sprites/arrow.hpp"
#include "sprites/background.hpp"
#include "sprites/bomb.hpp"
#include "sprites/door.hpp"
#include "sprites/explosion.hpp"
#include "sprites/hpup.hpp"
#include "sprites/sidebar.hpp"
#include "sprites/stair.hpp"

namespace {

// The first room of that name, without the line Floor::get_room prints for a
// missing one: a door to nowhere is reported when the player tries it.
const Room* room_named(const Floor& floor, const std::string& name) {
    for (const auto& room : floor.rooms) {
        if (room->name == name) return room.get();
    }
    return nullptr;
}

}  // namespace

void RoomAhead::line_up(const Room& room, std::vector<SpritePtr> also) {
    room_ = room.sprites;
    music_ = room.music;
    const std::vector<SpritePtr> sprites = room.sprites->by_z_index();
    sprites_.assign(sprites.begin(), sprites.end());
    sprites_.insert(sprites_.end(), also.begin(), also.end());
    want_backgrounds();
}

void RoomAhead::line_up_neighbours(const std::vector<const Room*>& rooms) {
    neighbours_ = {};
    neighbour_rooms_ = rooms;
    want_backgrounds();
    // Their tracks are not read ahead: a room's track starts in the frame
    // the player enters it, and nothing of it is touched before.
    for (const Room* room : rooms) {
        for (const SpritePtr& sprite : room->sprites->by_z_index()) {
            // The sidebar a room held on an earlier visit follows the player, not that room.
            if (dynamic_cast<const SideBar*>(sprite.get()) != nullptr) continue;
            neighbours_.sprites.emplace_back(sprite, room->sprites);
            // Every background's picture is one kind's: only those wanted are made, above.
            SpriteClass* kind = &sprite->picture_store();
            if (kind != &Background::sprite_class() &&
                std::find(neighbours_.kinds.begin(), neighbours_.kinds.end(), kind) == neighbours_.kinds.end())
                neighbours_.kinds.push_back(kind);
        }
    }
}

void RoomAhead::line_up_ways_out(const Room& room, const Floor& floor,
                                 const std::vector<std::unique_ptr<Floor>>& floors) {
    // The room itself first: its background stays wanted until it is shown.
    std::vector<const Room*> rooms{&room};
    const auto add = [&rooms](const Room* next) {
        if (next != nullptr && std::find(rooms.begin(), rooms.end(), next) == rooms.end()) rooms.push_back(next);
    };
    for (const SpritePtr& sprite : *room.sprites) {
        if (const auto* door = dynamic_cast<const Doorway*>(sprite.get())) add(room_named(floor, door->next_room));
        if (const auto* stair = dynamic_cast<const Stair*>(sprite.get())) {
            const Floor* next = nullptr;
            for (const auto& candidate : floors) {
                if (candidate->name == stair->next_level) next = candidate.get();
            }
            if (next == nullptr || next == &floor) continue;
            try {
                add(next->initial_room());
            } catch (const GameError&) {
                // reported when the floor is asked for
            }
        }
    }
    line_up_neighbours(rooms);
    // The frame that enters a room has work enough: its neighbours wait for the next.
    rest_once_ = true;
}

void RoomAhead::keep_ready_kinds_of_play() {
    keep_ready({&Arrow::sprite_class(), &SpitArrow::sprite_class(), &DetonatingBomb::sprite_class(),
                &Explosion::sprite_class(), &Hpup::sprite_class()});
}

void RoomAhead::want_backgrounds() const {
    std::vector<std::string> names;
    const auto add_of = [&names](const Sprites& sprites) {
        for (const SpritePtr& sprite : sprites) {
            if (const auto* background = dynamic_cast<const Background*>(sprite.get())) {
                if (std::find(names.begin(), names.end(), background->name) == names.end())
                    names.push_back(background->name);
            }
        }
    };
    if (room_) add_of(*room_);
    for (const Room* room : neighbour_rooms_) add_of(*room->sprites);
    Background::want_ahead(std::move(names));
}

bool RoomAhead::decode_for_kept_kind(const std::string& relative_path) {
    for (SpriteClass* sprite_class : classes_) {
        if (Sprite::decode_for(*sprite_class, relative_path)) return true;
    }
    return false;
}

void RoomAhead::drop() {
    sprites_.clear();
    room_.reset();
    music_.reset();
    neighbours_ = {};
    neighbour_rooms_.clear();
}

bool RoomAhead::next_piece_of(Queue& queue) {
    while (!queue.sprites.empty()) {
        const auto& [sprite, room] = queue.sprites.front();
        const long long made_before = Sprite::pictures_made();
        const bool done = sprite->get_ready(*room);
        const bool made = Sprite::pictures_made() != made_before;
        if (done || !made) queue.sprites.pop_front();
        if (made) return true;
    }
    for (SpriteClass* kind : queue.kinds) {
        if (Sprite::make_next_picture(*kind)) return true;
    }
    return false;
}

void RoomAhead::next_piece() {
    if (std::exchange(rest_once_, false)) return;
    if (music_) {
        MusicManager::prepare(*music_);
        music_.reset();
        return;
    }
    while (!sprites_.empty()) {
        const long long made_before = Sprite::pictures_made();
        const bool done = sprites_.front()->get_ready(*room_);
        const bool made = Sprite::pictures_made() != made_before;
        if (done || !made) sprites_.pop_front();
        if (made) return;
    }
    if (next_piece_of(neighbours_)) return;
    for (SpriteClass* sprite_class : classes_) {
        if (Sprite::make_next_picture(*sprite_class)) return;
    }
}
