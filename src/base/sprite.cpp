#include "base/sprite.hpp"

#include <algorithm>

Sprite::Sprite(SpriteClass& sprite_class) : sprite_class_(sprite_class) {
    // In the game every class follows each resize; a class that last prepared
    // its pictures for another tile size prepares them again before it is used.
    const bool known = is_registered(sprite_class);
    const int prepared_for = sprite_class.prepared_tile_size();
    if (!known || (prepared_for != 0 && prepared_for != tile_size)) {
        sprite_class.update_render_context(viewport ? &*viewport : nullptr);
    }
    // Only a class whose pictures are ready joins the registry: while a
    // picture is missing every object of the class fails to be made, and
    // no resize or reload tries that picture again behind its back.
    if (!known) add_sprite_class(sprite_class);
}

namespace {

// As the first object of the class would do it, so that object finds its pictures made.
void register_prepared(SpriteClass& sprite_class) {
    const bool known = Sprite::is_registered(sprite_class);
    const int prepared_for = sprite_class.prepared_tile_size();
    if (!known || (prepared_for != 0 && prepared_for != Sprite::tile_size)) {
        sprite_class.update_render_context(Sprite::viewport ? &*Sprite::viewport : nullptr);
    }
    if (!known) Sprite::add_sprite_class(sprite_class);
}

}  // namespace

bool Sprite::make_next_picture(SpriteClass& sprite_class) {
    register_prepared(sprite_class);
    return sprite_class.make_next();
}

bool Sprite::decode_for(SpriteClass& sprite_class, const std::string& relative_path) {
    register_prepared(sprite_class);
    if (!sprite_class.checks(relative_path)) return false;
    (void)sprite_class.base_picture(relative_path);
    return true;
}

std::vector<SpriteClass*>& Sprite::registry() {
    // Never destroyed: classes made before the list still leave it as they end.
    static auto* classes = new std::vector<SpriteClass*>;
    return *classes;
}

bool Sprite::is_registered(const SpriteClass& sprite_class) {
    const auto& classes = registry();
    return std::find(classes.begin(), classes.end(), &sprite_class) != classes.end();
}

void Sprite::add_sprite_class(SpriteClass& sprite_class) {
    if (!is_registered(sprite_class)) registry().push_back(&sprite_class);
}

void Sprite::release_class_pictures() {
    for (SpriteClass* sprite_class : registry()) sprite_class->release();
}

void Sprite::remove_sprite_class(const SpriteClass& sprite_class) { std::erase(registry(), &sprite_class); }

bool Sprite::holds_decoded(const std::string& relative_path) {
    const auto& classes = registry();
    return std::any_of(classes.begin(), classes.end(),
                       [&](const SpriteClass* c) { return c->holds_base_picture(relative_path); });
}

long long Sprite::pictures_made() {
    long long made = 0;
    for (const SpriteClass* sprite_class : registry())
        made += sprite_class->made_count() + sprite_class->decoded_count();
    return made;
}

void Sprite::_update_render_context(const Viewport& window) {
    viewport = window;
    sidebar_width = window.sidebar_width;
    tile_size = window.tile_size;
    scaling = window.scaling;
    for (SpriteClass* sprite_class : registry()) sprite_class->update_render_context(&*viewport);
}

std::optional<Rect> Sprite::bounding_box() const {
    if (!position) return std::nullopt;
    return Rect{sidebar_width + position->x() * tile_size, position->y() * tile_size,
                static_cast<int>(width * tile_size), static_cast<int>(height * tile_size)};
}
