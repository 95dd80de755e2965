#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/game_constants.hpp"
#include "base/position.hpp"
#include "base/sprite_class.hpp"
#include "base/viewport.hpp"
#include "platform/geometry.hpp"
#include "platform/picture.hpp"

class Context;
class Sprites;

// Everything a room shows or does. A sprite stands on its anchor tile
// `position` and covers `width` x `height` tiles; `z_index` is its layer.
class Sprite {
public:
    virtual ~Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // One step of the sprite's behaviour, once a frame while its room is current.
    virtual void update(Context& context) = 0;
    // The picture to draw now; an empty picture is not drawn.
    virtual Picture image() const = 0;
    // Where the picture's top-left corner goes; by default the tile rectangle.
    virtual std::optional<Rect> rect() const { return bounding_box(); }
    // The pixel rectangle of the tiles the sprite covers.
    virtual std::optional<Rect> bounding_box() const;
    virtual SpriteType sprite_type() const = 0;
    // On a floor change: takes over what passes from the sprite that played
    // this part on the floor before (the player's weapon choice); by default nothing.
    virtual void take_over_from(const Sprite& /*previous*/) {}
    // Makes ahead of time the pictures the sprite shows first in `room`, so
    // that the frame it first appears in makes none. A sprite with much to
    // make does a piece a call and says whether it is done; by default its
    // picture is made at once.
    virtual bool get_ready(const Sprites& /*room*/) {
        (void)image();
        return true;
    }

    // The store of the sprite's concrete class: its pictures, made ahead of
    // the frame the sprite first shows a new one in (a creature turning).
    SpriteClass& picture_store() const { return sprite_class_; }

    // Keeps the window's numbers, copies them into the class-wide values and
    // lets every known sprite class re-scale its pictures.
    static void _update_render_context(const Viewport& viewport);
    // Adds a class to the known classes without preparing its pictures.
    static void add_sprite_class(SpriteClass& sprite_class);
    static bool is_registered(const SpriteClass& sprite_class);
    // Lets every known class drop its pictures and fonts, before the media libraries shut down.
    static void release_class_pictures();
    // Drops a class from the known classes; a class does so as it ends.
    static void remove_sprite_class(const SpriteClass& sprite_class);
    // How many pictures, frame lists and fonts all known classes have decoded
    // or made so far.
    static long long pictures_made();
    // Makes one picture (or decodes one sheet) of a class at the current
    // size, as its first object would need it, registering the class if no
    // object has yet; false when the class holds everything already.
    static bool make_next_picture(SpriteClass& sprite_class);
    // Decodes the sheet at `relative_path` into the class when the class
    // draws from it (registering the class as above); false when it does not.
    static bool decode_for(SpriteClass& sprite_class, const std::string& relative_path);
    // Whether some class holds this picture (below the image folder) decoded.
    static bool holds_decoded(const std::string& relative_path);

    // Class-wide display values, copied from the window's numbers.
    static inline int tile_size = 32;
    static inline int sidebar_width = 0;
    static inline double scaling = 1.0;
    // The window's numbers; empty until a window is known.
    static inline std::optional<Viewport> viewport;

    std::optional<Position> position = Position(0, 0);
    int z_index = 0;
    double width = 0;
    double height = 0;

protected:
    // Registers the concrete class on its first object and prepares its pictures.
    explicit Sprite(SpriteClass& sprite_class);
    SpriteClass& sprite_class() const { return sprite_class_; }

private:
    static std::vector<SpriteClass*>& registry();
    SpriteClass& sprite_class_;
};

using SpritePtr = std::shared_ptr<Sprite>;
