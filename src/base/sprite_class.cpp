#include "base/sprite_class.hpp"

#include "base/sprite.hpp"
#include "res.hpp"

SpriteClass::SpriteClass(std::string name, Prepare prepare) : name_(std::move(name)), prepare_(std::move(prepare)) {}

void SpriteClass::update_render_context(const RenderContext* render_context) {
    if (prepare_) prepare_(*this, render_context);
}

const Picture& SpriteClass::base_picture(const std::string& relative_path) {
    auto found = base_pictures_.find(relative_path);
    if (found == base_pictures_.end()) {
        found = base_pictures_.emplace(relative_path, Picture::load(res::IMG_DIR + relative_path)).first;
    }
    return found->second;
}

const Picture& SpriteClass::prepare_picture(const std::string& key, const std::string& relative_path,
                                            double width_tiles, double height_tiles) {
    const int tile = Sprite::tile_size;
    Picture scaled = base_picture(relative_path)
                         .scaled(static_cast<int>(width_tiles * tile), static_cast<int>(height_tiles * tile));
    scaled.optimize_for_drawing();
    return pictures_[key] = std::move(scaled);
}

const std::vector<Picture>& SpriteClass::prepare_frames(const std::string& key, const std::string& relative_path,
                                                         int count, double frame_width_tiles,
                                                         double frame_height_tiles) {
    const int tile = Sprite::tile_size;
    const int frame_w = static_cast<int>(frame_width_tiles * tile);
    const int frame_h = static_cast<int>(frame_height_tiles * tile);
    const Picture sheet = base_picture(relative_path).scaled(frame_w * count, frame_h);
    std::vector<Picture> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) frames.push_back(sheet.view({i * frame_w, 0, frame_w, frame_h}));
    return frames_[key] = std::move(frames);
}
