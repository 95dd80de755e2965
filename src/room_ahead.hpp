#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/sprite.hpp"
#include "base/sprites.hpp"

class Room;

// The room the player is about to enter (the first room of the floor a
// choice in the menu or a stair leads to), made ready ahead of its first
// frame a piece at a time, in the frames' idle time: its track first, then
// each sprite's pictures. A piece is at most one sprite's worth of work, so
// that no frame before the change runs long and the change's own frame
// makes nothing.
class RoomAhead {
public:
    // Lines up `room`, then `also` (the sidebar, on a floor that shows it),
    // in place of whatever was lined up.
    void line_up(const Room& room, std::vector<SpritePtr> also = {});
    // Forgets what is lined up.
    void drop();
    // Does the next piece: reads the track, or readies sprites until one of
    // them decoded or made a picture (a sprite that made nothing is done).
    void next_piece();
    bool empty() const { return !music_ && sprites_.empty(); }

private:
    std::optional<std::string> music_;
    std::deque<SpritePtr> sprites_;
    // The room's list, which a sprite may look at while it gets ready.
    std::shared_ptr<Sprites> room_;
};
