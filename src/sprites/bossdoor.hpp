#pragma once

#include "sprites/door.hpp"

// An exit that opens only for exactly `key_count` boss keys, a surplus boss key
// included. It looks at the player only while the player stands on its centre,
// so its picture shows the state of the player's last visit there.
class Bossdoor : public Doorway {
public:
    Bossdoor(const std::string& side, std::string next_room, int key_count = 0);
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    bool is_locked() const override { return locked != 0; }

    // Boss keys still missing (negative for a surplus); open only at 0.
    int locked = 0;
};
