#pragma once

#include <string>
#include <vector>

#include "base/sprite.hpp"

// The picture behind a room, chosen by name: img/room/room_<name>.png over
// the whole 13 x 9 grid.
class Background : public Sprite {
public:
    explicit Background(std::string name);
    static SpriteClass& sprite_class();

    void update(Context&) override {}
    Picture image() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    std::string name;

private:
    static void rescale(SpriteClass& cls, const std::string& name);

    // Every name seen since start; a resize rescales them all, also the
    // names that only rooms of other floors use.
    static inline std::vector<std::string> known_names_;
    // The room area of the render context last given: its width without the
    // sidebar, and the whole window height. Zero until the first one.
    static inline int room_width_ = 0;
    static inline int room_height_ = 0;
};
