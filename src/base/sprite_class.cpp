/*
 * Keeps one sprite class's pictures, frame lists and fonts, and puts off making them. The class's
 * prepare function checks picture headers and notes a recipe and a maker per key in one of three
 * stores; get() or make_next() later runs the maker, which for files scales a shared base picture.
 * A resize runs the prepare function again, and a changed recipe gives its key a new current
 * version. A key must be prepared or set before it is asked for.
 */
#include "base/sprite_class.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "base/game_error.hpp"
#include "base/sprite.hpp"
#include "base/res.hpp"

namespace {

// A recipe's text: the source and the target size in pixels.
std::string recipe_of(const std::string& source, int width, int height) {
    // For "a.png" at 32 by 64 this gives "a.png@32x64"; equal text is what lets a store keep a
    // picture.
    return source + "@" + std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

template <class T>
void SpriteClass::Store<T>::prepare(const std::string& key, const std::string& recipe, long long pixels,
                                    std::function<T()> make) {
    Slot& slot = slots_[key];
    // A value put in by set() has no maker, so it does not count as up to date and gives way to
    // the recipe.
    if (slot.current.recipe == recipe && slot.current.make) return;
    Version arriving{recipe, pixels, std::move(make), std::nullopt};
    const auto kept = std::find_if(slot.previous.begin(), slot.previous.end(),
                                   [&recipe](const Version& version) { return version.recipe == recipe; });
    // A size seen before comes back with its made value and its own maker. It must leave the list
    // before the insert below, which would invalidate the iterator.
    if (kept != slot.previous.end()) {
        arriving = std::move(*kept);
        slot.previous.erase(kept);
    }
    if (slot.current.value) slot.previous.insert(slot.previous.begin(), std::move(slot.current));
    slot.current = std::move(arriving);
    // Only smaller, already made pictures are worth keeping for the way back.
    const long long current_pixels = slot.current.pixels;
    // With 1024 pixels made and 4096 arriving, the small version stays; on the way back it becomes
    // current again and the 4096 one is let go.
    std::erase_if(slot.previous, [current_pixels](const Version& version) {
        return !version.value || version.pixels > current_pixels;
    });
    if (slot.previous.size() > KEPT_SIZES) {
        slot.previous.erase(slot.previous.begin() + static_cast<std::ptrdiff_t>(KEPT_SIZES), slot.previous.end());
    }
}

template <class T>
void SpriteClass::Store<T>::set(const std::string& key, T value) {
    Slot& slot = slots_[key];
    slot.current = Version{};
    slot.current.value = std::move(value);
    slot.previous.clear();
}

template <class T>
const T& SpriteClass::Store<T>::get(const std::string& key) const {
    const Version& version = slots_.at(key).current;
    if (!version.value) {
        // If the maker throws, the value stays empty and uncounted, so the next call tries again.
        // The returned reference ends when the key is set, forgotten, cleared or prepared with
        // another recipe.
        version.value = version.make();
        ++made;
    }
    return *version.value;
}

template <class T>
void SpriteClass::Store<T>::forget(const std::string& key) {
    const auto found = slots_.find(key);
    if (found == slots_.end()) return;
    found->second.current.value.reset();
    // Kept sizes go too, or holds() would still say yes and a resize could bring an old picture
    // back.
    found->second.previous.clear();
}

template <class T>
bool SpriteClass::Store<T>::holds(const std::string& key) const {
    const auto found = slots_.find(key);
    if (found == slots_.end()) return false;
    const Slot& slot = found->second;
    return slot.current.value.has_value() ||
           std::any_of(slot.previous.begin(), slot.previous.end(),
                       [](const Version& version) { return version.value.has_value(); });
}

template <class T>
bool SpriteClass::Store<T>::is_made(const std::string& key) const {
    const auto found = slots_.find(key);
    return found != slots_.end() && found->second.current.value.has_value();
}

template <class T>
void SpriteClass::Store<T>::offer(const std::string& key, const std::string& recipe, T value) {
    const auto found = slots_.find(key);
    if (found == slots_.end()) return;
    Version& current = found->second.current;
    // A picture begun for 64 pixel tiles is dropped once the key is noted for 32, as get() would
    // otherwise hand out the wrong size.
    if (current.recipe != recipe || current.value || !current.make) return;
    current.value = std::move(value);
    ++made;
}

template <class T>
bool SpriteClass::Store<T>::make_next() {
    for (const auto& [key, slot] : slots_) {
        if (slot.current.make && !slot.current.value) {
            (void)get(key);
            return true;
        }
    }
    return false;
}

bool SpriteClass::make_next() {
    for (const auto& checked : checked_sizes_) {
        // Sources come first, so later calls find them decoded for scaling. One let go by
        // forget_base_picture() is still checked, so it is decoded again here.
        if (!base_pictures_.contains(checked.first)) {
            (void)base_picture(checked.first);
            return true;
        }
    }
    return pictures_.make_next() || frames_.make_next() || fonts_.make_next();
}

SpriteClass::SpriteClass(std::string name, Prepare prepare) : name_(std::move(name)), prepare_(std::move(prepare)) {}

// The registry holds plain pointers; without this the next resize would call into a destroyed
// class.
SpriteClass::~SpriteClass() { Sprite::remove_sprite_class(*this); }

void SpriteClass::update_render_context(const Viewport* viewport) {
    prepared_tile_size_ = Sprite::tile_size;
    if (prepare_) prepare_(*this, viewport);
}

void SpriteClass::release() {
    base_pictures_.clear();
    checked_sizes_.clear();
    pictures_.clear();
    frames_.clear();
    fonts_.clear();
    // At 0, Sprite's constructor does not prepare a registered class again; its recipes return
    // with the next update_render_context(). The made and decoded counts are not reset.
    prepared_tile_size_ = 0;
}

std::vector<std::string> SpriteClass::check_files() const {
    if (!prepare_) return {};
    // The scratch store is not registered and its makers are not run. Preparation gets no viewport
    // here, so it must cope with null.
    SpriteClass scratch(name_, prepare_);
    prepare_(scratch, nullptr);
    std::vector<std::string> paths;
    for (const auto& checked : scratch.checked_sizes_) paths.push_back(res::picture_file(checked.first));
    return paths;
}

const Picture& SpriteClass::base_picture(const std::string& relative_path) {
    auto found = base_pictures_.find(relative_path);
    if (found == base_pictures_.end()) {
        // Loading comes before storing, so a load that throws leaves no entry and no count behind.
        found = base_pictures_.emplace(relative_path, Picture::load(res::picture_file(relative_path))).first;
        ++decoded_;
    }
    return found->second;
}

std::pair<int, int> SpriteClass::check_picture(const std::string& relative_path) {
    auto found = checked_sizes_.find(relative_path);
    if (found == checked_sizes_.end()) {
        found = checked_sizes_.emplace(relative_path, Picture::check(res::picture_file(relative_path))).first;
    }
    return found->second;
}

void SpriteClass::check_sheet(const std::string& relative_path, int min_width, int min_height) {
    const auto [width, height] = check_picture(relative_path);
    if (width < min_width || height < min_height) {
        throw InstallationError("Picture " + res::picture_file(relative_path) + " is " + std::to_string(width) + " x " +
                                std::to_string(height) + " pixels; its frames need at least " +
                                std::to_string(min_width) + " x " + std::to_string(min_height));
    }
}

void SpriteClass::prepare_picture(const std::string& key, const std::string& relative_path, double width_tiles,
                                  double height_tiles) {
    const int tile = Sprite::tile_size;
    // Fractions are cut off: 1.5 tiles of 33 pixels give 49, not 49.5.
    const int width = static_cast<int>(width_tiles * tile);
    const int height = static_cast<int>(height_tiles * tile);
    check_picture(relative_path);  // a missing file fails now, not when first drawn
    pictures_.prepare(key, recipe_of(relative_path, width, height), 1LL * width * height,
                      [this, relative_path, width, height] {
                          Picture scaled = base_picture(relative_path).scaled(width, height);
                          scaled.optimize_for_drawing();
                          return scaled;
                      });
}

void SpriteClass::prepare_frames(const std::string& key, const std::string& relative_path, int count,
                                 double frame_width_tiles, double frame_height_tiles) {
    const int tile = Sprite::tile_size;
    // Rounding one frame before multiplying keeps the cuts on whole pixels: three frames of 1.5
    // tiles at 33 are 49 wide each, cut at 0, 49 and 98 from a sheet of 147. The minimum of 1
    // prevents empty frames.
    const int frame_w = std::max(static_cast<int>(frame_width_tiles * tile), 1);
    const int frame_h = std::max(static_cast<int>(frame_height_tiles * tile), 1);
    check_picture(relative_path);
    // The count belongs in the recipe: two frames of 48 and three of 32 both make a sheet 96 wide.
    frames_.prepare(key, recipe_of(relative_path, frame_w * count, frame_h) + "/" + std::to_string(count),
                    1LL * frame_w * count * frame_h, [this, relative_path, count, frame_w, frame_h] {
                        const Picture sheet = base_picture(relative_path).scaled(frame_w * count, frame_h);
                        std::vector<Picture> frames;
                        frames.reserve(static_cast<std::size_t>(count));
                        for (int i = 0; i < count; ++i)
                            frames.push_back(sheet.view({i * frame_w, 0, frame_w, frame_h}));
                        return frames;
                    });
}

void SpriteClass::prepare_made(const std::string& key, const std::string& recipe, std::function<Picture()> make) {
    // The real size is unknown here, so one tile's area stands in; it only ranks versions of the
    // same key.
    pictures_.prepare(key, recipe, 1LL * Sprite::tile_size * Sprite::tile_size, std::move(make));
}

void SpriteClass::prepare_font(const std::string& key, const std::string& relative_path, int pixel_size) {
    // The pixel size serves as the weight, compared only within this key. Unlike pictures, the
    // font file is not checked here.
    fonts_.prepare(key, recipe_of(relative_path, pixel_size, pixel_size), pixel_size,
                   [relative_path, pixel_size] { return Font(res::FONT_DIR + relative_path, pixel_size); });
}

void SpriteClass::set_picture(const std::string& key, Picture picture) { pictures_.set(key, std::move(picture)); }

void SpriteClass::set_font(const std::string& key, Font font) { fonts_.set(key, std::move(font)); }

// The store's methods are defined in this file but called from inline functions in the header, so
// other files need these instantiations to link.
template class SpriteClass::Store<Picture>;
template class SpriteClass::Store<std::vector<Picture>>;
template class SpriteClass::Store<Font>;
