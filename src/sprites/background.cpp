#include "sprites/background.hpp"

#include <algorithm>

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
        SpriteClass& cls = sprite_class();
        cls.base_picture(picture_path(name));  // a missing picture fails here, before the name is kept
        known_names_.push_back(name);
        if (room_width_ > 0) rescale(cls, name);
    }
    width = 13;
    height = 9;
    z_index = ZIndex::BACKGROUND;
}

void Background::rescale(SpriteClass& cls, const std::string& picture_name) {
    const std::string path = picture_path(picture_name);
    const Picture base = cls.base_picture(path);
    const int width = room_width_;
    const int height = room_height_;
    cls.prepare_made(picture_name, path + "@" + std::to_string(width) + "x" + std::to_string(height),
                     [base, width, height] {
                         Picture scaled = base.scaled(width, height);
                         scaled.optimize_for_drawing();
                         return scaled;
                     });
}

Picture Background::image() const {
    // Before any window is known there is nothing scaled to show.
    if (room_width_ <= 0) return {};
    return sprite_class().picture(name);
}
