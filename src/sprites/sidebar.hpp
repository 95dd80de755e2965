#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/sprite.hpp"

class Player;

// The six numbers of a player that the strip shows.
struct SideBarCounters {
    int lifes = 0;
    int keys = 0;
    int boss_keys = 0;
    int dmg_ups = 0;
    int bomb_count = 0;
    int spd_ups = 0;
    bool operator==(const SideBarCounters&) const = default;
};

// The status strip left of the room: four hearts for the player's lives and
// five counters with their icons. It follows the room's player every frame
// but draws a new picture only when a counter or the tile size changed; with
// no player in the room it keeps its last picture.
class SideBar : public Sprite {
public:
    // One picture and where its top-left corner goes on the strip, in pixels.
    struct Stamp {
        Picture picture;
        int x = 0;
        int y = 0;
    };

    static constexpr Color TEXT_COLOR{200, 200, 200, 255};
    static constexpr double _FONT_SIZE_PER_TILE = 0.75;
    // The run's clock sits in the strip's bottom corner, under the last counter.
    static constexpr double _CLOCK_SIZE_PER_TILE = 0.3;
    static constexpr double CLOCK_X = 0.2;
    static constexpr double CLOCK_Y = 8.6;

    SideBar();
    static SpriteClass& sprite_class();

    void update(Context& context) override;
    // Makes the strip's pictures one at a call, then draws the strip of the
    // room's player, ahead of its first frame there.
    bool get_ready(const Sprites& room) override;
    // Builds a fresh picture of the player's hearts and counters.
    void render(const Player& player);
    void render(const SideBarCounters& counters);
    // A line shown in the strip's bottom corner from the next frame on (the
    // run's clock, with --timer); none by default.
    void show_clock(std::optional<std::string> text) { clock_ = std::move(text); }
    // The five counter icons, which stay put whatever the counters say.
    static std::vector<Stamp> icon_layout();
    // The hearts, then the five numbers top to bottom, for these counters.
    static std::vector<Stamp> layout(const SideBarCounters& counters);

    Picture image() const override { return _image; }
    std::optional<Rect> rect() const override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

private:
    void follow(const Sprites& room);

    Picture _image;
    // What `_image` shows: the counters and the strip it was drawn on.
    SideBarCounters shown_;
    Picture shown_strip_;
    std::optional<std::string> clock_;
    std::optional<std::string> shown_clock_;
};
