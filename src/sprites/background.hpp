#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/sprite.hpp"

// The picture behind a room, chosen by name: img/room/room_<name>.png over
// the whole 13 x 9 grid.
//
// A background is decoded and scaled when its room is first shown, not when
// the floors are read: only the room on screen and the one before it keep
// their pictures (stepping back through a door costs nothing), the rest are
// let go and made again if their rooms come back.
class Background : public Sprite {
public:
    // How many backgrounds keep their pictures: the room shown and the last one.
    static constexpr std::size_t KEPT = 2;

    // Throws when the picture is missing or no PNG; it is decoded only when shown.
    explicit Background(std::string name);
    static SpriteClass& sprite_class();

    void update(Context&) override {}
    Picture image() const override;
    // Decodes the picture in one call and scales it a band a call after
    // that (at 4K a whole scaling takes longer than a frame). A picture made
    // ready is not yet shown: it stays while its name is wanted ahead.
    bool get_ready(const Sprites& room) override;
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    // The names whose pictures are kept, the one shown last first.
    static const std::vector<std::string>& kept_names() { return kept_names_; }
    // The names of the rooms a door or stair of the room shown leads to:
    // their pictures are made ahead and kept besides the last KEPT shown;
    // those of the last names wanted that are neither are let go.
    static void want_ahead(std::vector<std::string> names);
    static const std::vector<std::string>& wanted_names() { return wanted_names_; }
    // Lets go of every kept picture (the test listener, between tests).
    static void let_go();

    std::string name;

private:
    static void rescale(SpriteClass& cls, const std::string& name);
    // Notes that `name` is on screen and lets go of the pictures of any
    // name beyond the last KEPT shown.
    static void keep(const std::string& name);
    // Lets go of the picture of `name` unless it is shown lately or wanted.
    static void let_go_unless_kept(const std::string& name);
    static std::string recipe(const std::string& name);

    // Every name seen since start; a resize notes the new size for them all
    // (scaling nothing until a name is shown).
    static inline std::vector<std::string> known_names_;
    static inline std::vector<std::string> kept_names_;
    static inline std::vector<std::string> wanted_names_;
    // The pictures being scaled ahead, a band a frame.
    static inline std::map<std::string, ScalingInBands> scalings_;
    // The room area of the render context last given: its width without the
    // sidebar, and the whole window height. Zero until the first one.
    static inline int room_width_ = 0;
    static inline int room_height_ = 0;
};
