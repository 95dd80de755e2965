#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/sprite.hpp"
#include "base/sprites.hpp"

class Floor;
class Room;
class SpriteClass;

// What the next frames will show, made ready ahead of them a piece at a
// time, in the frames' idle time: the room the player is about to enter (the
// first room of the floor a choice in the menu leads to), then the rooms a
// door or stair of the room shown leads to, then the pictures of the kinds
// that appear in the middle of play (shots, blasts, drops). A piece is at
// most one sprite's worth of work (a decode, a picture, a band of a
// background), so that no frame runs long and the frame of a door or of a
// first shot makes nothing.
class RoomAhead {
public:
    // Lines up `room`, then `also` (the sidebar, on a floor that shows it),
    // in place of whatever room was lined up.
    void line_up(const Room& room, std::vector<SpritePtr> also = {});
    // Lines up the rooms the room shown leads to (their sprites, then every
    // picture of their kinds), after the room above, in place of the last ones.
    void line_up_neighbours(const std::vector<const Room*>& rooms);
    // Lines up the neighbours of `room`, shown on `floor`: the rooms its
    // doors lead to and the first rooms of the floors its stairs lead to (the
    // last floor of that name among `floors`, as a floor change picks it).
    // Their backgrounds, and the room's own, are the ones wanted ahead.
    void line_up_ways_out(const Room& room, const Floor& floor, const std::vector<std::unique_ptr<Floor>>& floors);
    // When `relative_path` (below the image folder) is a sheet of a kind kept
    // ready, decodes it into that kind and says so: start-up's check that
    // every picture decodes then serves the first shot too, instead of a
    // decode thrown away and another in play.
    bool decode_for_kept_kind(const std::string& relative_path);
    // The kinds whose pictures are kept made at every size, after all rooms.
    void keep_ready(std::vector<SpriteClass*> classes) { classes_ = std::move(classes); }
    // Keeps ready the kinds that appear in the middle of play: arrows, spit,
    // bombs laid, blasts and the hearts enemies drop.
    void keep_ready_kinds_of_play();
    // Forgets the rooms lined up (the kinds stay).
    void drop();
    // Does the next piece: reads a track, or readies sprites until one of
    // them decoded or made a picture (a sprite that made nothing is done),
    // or makes one picture of a kind kept ready.
    void next_piece();
    // Whether the room lined up is all made.
    bool empty() const { return !music_ && sprites_.empty(); }

private:
    struct Queue {
        std::deque<std::pair<SpritePtr, std::shared_ptr<Sprites>>> sprites;
        // The kinds of those sprites, whose every picture is made after them:
        // a creature shows other pictures than its first as soon as it moves.
        std::vector<SpriteClass*> kinds;
    };
    // One piece of `queue`; false when it had nothing left to make.
    static bool next_piece_of(Queue& queue);

    // The backgrounds of every room lined up, wanted ahead.
    void want_backgrounds() const;

    std::optional<std::string> music_;
    std::deque<SpritePtr> sprites_;
    // The room's list, which a sprite may look at while it gets ready.
    std::shared_ptr<Sprites> room_;
    Queue neighbours_;
    std::vector<const Room*> neighbour_rooms_;
    // Set as a room is entered: the idle time of its first frame makes nothing.
    bool rest_once_ = false;
    std::vector<SpriteClass*> classes_;
};
