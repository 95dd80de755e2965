#pragma once

#include <optional>
#include <string>

#include "base/sprite.hpp"

class Context;
class Sprites;

// What every exit of a room shares: its place in the middle of one wall,
// fixed by the side word of the room file, the centre tile on which the
// player passes, the room it leads to and its pictures, open and locked.
// `Door` and `Bossdoor` differ only in their lock rule.
class Doorway : public Sprite {
public:
    // The tile the player must stand on to pass; (0, 0) for an unknown side.
    Position center() const { return center_; }
    // Open or locked view for the door's facing; none for an unknown side.
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::DOOR; }
    virtual bool is_locked() const = 0;

    // The way the player must face to pass; none for an unknown side.
    std::optional<Facing> facing;
    std::string next_room;
    int key_count = 0;

protected:
    Doorway(SpriteClass& sprite_class, const std::string& side, std::string next_room, int key_count);

    // Loads the shared open sheet and the class's own locked sheet once, and
    // cuts and scales the four views of each on every propagation.
    static SpriteClass::Prepare prepare_views(std::string locked_sheet);

    // The player standing on the centre when exactly one does; else nothing.
    SpritePtr lone_player_on_center(const Context& context) const;
    // The knock of a player walking against the shut door: once per arrival on the centre.
    void refuse(Context& context);
    // The centre is free again: the next arrival may knock.
    void centre_left() { refused_ = false; }
    // Asks for the next room, with the sound of the player going through.
    void pass(Context& context) const;

private:
    Position center_{0, 0};
    bool refused_ = false;
};

// Whether some door of the list has its centre on `tile`: the only wall tiles
// that creatures and pushed stones may enter, locked or not.
bool is_door_center(const Sprites& sprites, const Position& tile);

// An exit that opens while the room's player holds at least `key_count` keys.
// Keys are counted, never spent.
class Door : public Doorway {
public:
    Door(const std::string& side, std::string next_room, int key_count = 0);
    static SpriteClass& sprite_class();

    // Sends a player who stands alone on the centre, facing out, through the
    // open door. Otherwise follows the player's key count; the lock is not
    // looked at again while someone stands on the centre.
    void update(Context& context) override;
    bool is_locked() const override { return locked; }

    bool locked = false;

private:
    // Whether the lock has been looked at yet: the state found on the first
    // look is taken silently, so only a lock that gives way is heard.
    bool lock_known_ = false;
};
