#include "base/sprite.hpp"

#include <algorithm>

#include "render_context.hpp"

Sprite::Sprite(SpriteClass& sprite_class) : sprite_class_(sprite_class) {
    if (!is_registered(sprite_class)) {
        // Only a class whose pictures are ready joins the registry: while a
        // picture is missing every object of the class fails to be made, and
        // no resize or reload tries that picture again behind its back.
        sprite_class.update_render_context(render_context);
        add_sprite_class(sprite_class);
    }
}

std::vector<SpriteClass*>& Sprite::registry() {
    static std::vector<SpriteClass*> classes;
    return classes;
}

bool Sprite::is_registered(const SpriteClass& sprite_class) {
    const auto& classes = registry();
    return std::find(classes.begin(), classes.end(), &sprite_class) != classes.end();
}

void Sprite::add_sprite_class(SpriteClass& sprite_class) {
    if (!is_registered(sprite_class)) registry().push_back(&sprite_class);
}

void Sprite::_update_render_context(const RenderContext& context) {
    render_context = &context;
    sidebar_width = context.sidebar_width;
    tile_size = context.tile_size;
    scaling = context.scaling;
    for (SpriteClass* sprite_class : registry()) sprite_class->update_render_context(&context);
}

std::optional<Rect> Sprite::bounding_box() const {
    if (!position) return std::nullopt;
    return Rect{sidebar_width + position->x() * tile_size, position->y() * tile_size,
                static_cast<int>(width * tile_size), static_cast<int>(height * tile_size)};
}
