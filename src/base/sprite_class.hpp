#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/font.hpp"
#include "platform/picture.hpp"

class RenderContext;

// What one concrete kind of sprite shares among all its objects: the pictures
// it loads once from the data files and the copies scaled to the current tile
// size. Each concrete class owns one SpriteClass; a subclass that looks the
// same as its parent still keeps a store of its own.
class SpriteClass {
public:
    // Rebuilds the class's scaled pictures; the render context may be absent
    // when the class meets its first object before the window is known.
    using Prepare = std::function<void(SpriteClass&, const RenderContext*)>;

    SpriteClass(std::string name, Prepare prepare);
    SpriteClass(const SpriteClass&) = delete;
    SpriteClass& operator=(const SpriteClass&) = delete;

    const std::string& name() const { return name_; }
    void update_render_context(const RenderContext* render_context);

    // The picture at `relative_path` below the image directory, loaded on first use only.
    const Picture& base_picture(const std::string& relative_path);

    // Scales the base picture to the given size in tiles of the current tile
    // size and keeps it under `key`.
    const Picture& prepare_picture(const std::string& key, const std::string& relative_path, double width_tiles,
                                   double height_tiles);
    // Scales a sheet of `count` equal frames in one row to `count` frames of
    // frame_width x frame_height tiles and keeps the frames under `key`.
    const std::vector<Picture>& prepare_frames(const std::string& key, const std::string& relative_path, int count,
                                               double frame_width_tiles, double frame_height_tiles);

    void set_picture(const std::string& key, Picture picture) { pictures_[key] = std::move(picture); }
    // Throws std::out_of_range when the class prepared no such picture.
    const Picture& picture(const std::string& key) const { return pictures_.at(key); }
    const std::vector<Picture>& frames(const std::string& key) const { return frames_.at(key); }

    void set_font(const std::string& key, Font font) { fonts_[key] = std::move(font); }
    const Font& font(const std::string& key) const { return fonts_.at(key); }

private:
    std::string name_;
    Prepare prepare_;
    std::unordered_map<std::string, Picture> base_pictures_;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<std::string, std::vector<Picture>> frames_;
    std::unordered_map<std::string, Font> fonts_;
};
