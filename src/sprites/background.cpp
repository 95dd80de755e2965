#include "sprites/background.hpp"

#include <algorithm>

#include "base/res.hpp"

namespace {

std::string picture_path(const std::string& name) { return "room/room_" + name + ".png"; }

}  // namespace

SpriteClass& Background::sprite_class() {
    static SpriteClass instance("Background", [](SpriteClass& cls, const Viewport* viewport) {
        if (!viewport) return;
        room_width_ = viewport->resolution.first - viewport->sidebar_width;
        room_height_ = viewport->resolution.second;
        for (const std::string& known : known_names_) rescale(cls, known);
    });
    return instance;
}

Background::Background(std::string picture_name) : Sprite(sprite_class()), name(std::move(picture_name)) {
    if (std::find(known_names_.begin(), known_names_.end(), name) == known_names_.end()) {
        // A missing picture fails here, when the room is read, before the name is kept.
        Picture::check(res::picture_file(picture_path(name)));
        known_names_.push_back(name);
        if (room_width_ > 0) rescale(sprite_class(), name);
    }
    width = 13;
    height = 9;
    z_index = ZIndex::BACKGROUND;
}

void Background::rescale(SpriteClass& cls, const std::string& picture_name) {
    const std::string path = picture_path(picture_name);
    const int width = room_width_;
    const int height = room_height_;
    // The source is loaded only when the scaled picture is first asked for.
    cls.prepare_made(picture_name, path + "@" + std::to_string(width) + "x" + std::to_string(height),
                     [&cls, path, width, height] {
                         Picture scaled = cls.base_picture(path).scaled(width, height);
                         scaled.optimize_for_drawing();
                         return scaled;
                     });
}

void Background::keep(const std::string& shown) {
    if (!kept_names_.empty() && kept_names_.front() == shown) return;
    std::erase(kept_names_, shown);
    kept_names_.insert(kept_names_.begin(), shown);
    SpriteClass& cls = sprite_class();
    while (kept_names_.size() > KEPT) {
        cls.forget_picture(kept_names_.back());
        cls.forget_base_picture(picture_path(kept_names_.back()));
        kept_names_.pop_back();
    }
}

void Background::let_go() {
    SpriteClass& cls = sprite_class();
    for (const std::string& kept : kept_names_) {
        cls.forget_picture(kept);
        cls.forget_base_picture(picture_path(kept));
    }
    kept_names_.clear();
}

bool Background::get_ready(const Sprites& /*room*/) {
    SpriteClass& cls = sprite_class();
    if (room_width_ > 0 && !cls.is_made(name) && !cls.holds_base_picture(picture_path(name))) {
        (void)cls.base_picture(picture_path(name));
        return false;
    }
    (void)image();
    return true;
}

Picture Background::image() const {
    // Before any window is known there is nothing scaled to show.
    if (room_width_ <= 0) return {};
    keep(name);
    return sprite_class().picture(name);
}
