#pragma once

#include <optional>
#include <string>

#include "base/sprite.hpp"

// What the room shows while the game holds still because its window was left
// (minimised, or another window has the keyboard): the room dimmed under a
// veil, with the word the game holds still by. Never part of a room: the
// game draws it over everything while it is paused.
class PauseNotice : public Sprite {
public:
    static constexpr Color VEIL_COLOR{0, 0, 0, 150};
    static constexpr Color BAND_COLOR{0, 0, 0, 170};
    static constexpr Color TEXT_COLOR{230, 230, 230, 255};
    static constexpr double _FONT_SIZE_PER_TILE = 1.0;
    inline static const std::string TEXT = "PAUSED";

    PauseNotice();
    static SpriteClass& sprite_class();

    // It is drawn, never updated: while it shows, nothing moves.
    void update(Context&) override {}
    Picture image() const override;
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }
};
