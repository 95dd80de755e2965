#include "room_ahead.hpp"

#include "base/music_manager.hpp"
#include "base/room.hpp"

void RoomAhead::line_up(const Room& room, std::vector<SpritePtr> also) {
    room_ = room.sprites;
    music_ = room.music;
    const std::vector<SpritePtr> sprites = room.sprites->by_z_index();
    sprites_.assign(sprites.begin(), sprites.end());
    sprites_.insert(sprites_.end(), also.begin(), also.end());
}

void RoomAhead::drop() {
    sprites_.clear();
    room_.reset();
    music_.reset();
}

void RoomAhead::next_piece() {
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
}
