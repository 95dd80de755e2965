#include "sprites/background.hpp"

#include <algorithm>
#include <utility>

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

std::string Background::recipe(const std::string& picture_name) {
    return picture_path(picture_name) + "@" + std::to_string(room_width_) + "x" + std::to_string(room_height_);
}

void Background::rescale(SpriteClass& cls, const std::string& picture_name) {
    const std::string path = picture_path(picture_name);
    const int width = room_width_;
    const int height = room_height_;
    // A scaling ahead at another size is of no use now.
    scalings_.erase(picture_name);
    // The source is loaded only when the scaled picture is first asked for.
    cls.prepare_made(picture_name, recipe(picture_name), [&cls, path, width, height] {
        Picture scaled = cls.base_picture(path).scaled(width, height);
        scaled.optimize_for_drawing();
        return scaled;
    });
}

void Background::keep(const std::string& shown) {
    if (!kept_names_.empty() && kept_names_.front() == shown) return;
    std::erase(kept_names_, shown);
    kept_names_.insert(kept_names_.begin(), shown);
    while (kept_names_.size() > KEPT) {
        const std::string oldest = kept_names_.back();
        kept_names_.pop_back();
        let_go_unless_kept(oldest);
    }
}

void Background::let_go_unless_kept(const std::string& picture_name) {
    if (std::find(kept_names_.begin(), kept_names_.end(), picture_name) != kept_names_.end()) return;
    if (std::find(wanted_names_.begin(), wanted_names_.end(), picture_name) != wanted_names_.end()) return;
    SpriteClass& cls = sprite_class();
    cls.forget_picture(picture_name);
    cls.forget_base_picture(picture_path(picture_name));
    scalings_.erase(picture_name);
}

void Background::want_ahead(std::vector<std::string> names) {
    std::vector<std::string> before = std::exchange(wanted_names_, std::move(names));
    for (const std::string& was : before) let_go_unless_kept(was);
}

void Background::let_go() {
    SpriteClass& cls = sprite_class();
    for (const auto* names : {&kept_names_, &wanted_names_}) {
        for (const std::string& kept : *names) {
            cls.forget_picture(kept);
            cls.forget_base_picture(picture_path(kept));
        }
    }
    kept_names_.clear();
    wanted_names_.clear();
    scalings_.clear();
}

bool Background::get_ready(const Sprites& /*room*/) {
    // Before any window is known there is nothing to scale for.
    if (room_width_ <= 0) return true;
    SpriteClass& cls = sprite_class();
    if (cls.is_made(name)) return true;
    const std::string path = picture_path(name);
    if (!cls.holds_base_picture(path)) {
        (void)cls.base_picture(path);
        return false;
    }
    auto banded = scalings_.find(name);
    if (banded == scalings_.end()) {
        banded = scalings_.emplace(name, ScalingInBands(cls.base_picture(path), room_width_, room_height_)).first;
    }
    const bool whole = banded->second.next_band();
    cls.note_band();
    if (!whole) return false;
    // Taken, not copied: a copy would share the pixels, and making it ready
    // for drawing would then copy the whole picture in one piece.
    Picture scaled = banded->second.take();
    scalings_.erase(banded);
    scaled.optimize_for_drawing();
    cls.offer_picture(name, recipe(name), std::move(scaled));
    // A background readied for a room nobody shows or wants is let go again.
    let_go_unless_kept(name);
    return true;
}

Picture Background::image() const {
    // Before any window is known there is nothing scaled to show.
    if (room_width_ <= 0) return {};
    keep(name);
    return sprite_class().picture(name);
}
