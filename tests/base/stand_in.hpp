#pragma once

#include "base/sprite.hpp"

// A sprite of a chosen kind on a chosen tile that does nothing: something for
// furniture to find, to block on or to be blocked by.
class StandIn : public Sprite {
public:
    StandIn(SpriteType type, Position at) : Sprite(sprite_class()), type_(type) { position = at; }
    static SpriteClass& sprite_class() {
        static SpriteClass instance("StandIn", nullptr);
        return instance;
    }
    void update(Context&) override {}
    Picture image() const override { return {}; }
    SpriteType sprite_type() const override { return type_; }

private:
    SpriteType type_;
};
