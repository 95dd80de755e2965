/*
 * Answers a room's questions about its sprites by filtering the list and stably sorting the result
 * by layer. Queries by position or for the whole room walk the full list, while those by kind read
 * lists that of_kind() fills on first need and append() and remove() empty again.
 */
#include "base/sprites.hpp"

#include <algorithm>
#include <stdexcept>

void Sprites::remove(const Sprite& sprite) {
    const auto found =
        std::find_if(sprites_.begin(), sprites_.end(), [&](const SpritePtr& s) { return s.get() == &sprite; });
    if (found == sprites_.end()) throw std::logic_error("Sprite is not in the list");
    sprites_.erase(found);
    // The kind lists share ownership, so without this a removed sprite would still be found and
    // kept alive. The reference passed in may be dead afterwards.
    forget_kinds();
}

bool Sprites::contains(const Sprite& sprite) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [&](const SpritePtr& s) { return s.get() == &sprite; });
}

template <class Keep>
std::vector<SpritePtr> Sprites::sorted_where(Keep keep) const {
    std::vector<SpritePtr> result;
    for (const auto& sprite : sprites_) {
        if (keep(*sprite)) result.push_back(sprite);
    }
    // Layers 2, 1, 2 for sprites a, b, c give b, a, c.
    std::stable_sort(result.begin(), result.end(),
                     [](const SpritePtr& a, const SpritePtr& b) { return a->z_index < b->z_index; });
    return result;
}

std::vector<SpritePtr> Sprites::by_z_index() const {
    return sorted_where([](const Sprite&) { return true; });
}

const std::vector<SpritePtr>& Sprites::of_kind(SpriteType sprite_type) const {
    if (!kinds_known_) {
        for (const auto& sprite : sprites_) {
            const auto kind = static_cast<std::size_t>(sprite->sprite_type());
            // A kind outside the table is left out here, and asking for it below throws
            // std::out_of_range.
            if (kind < KINDS) kinds_[kind].push_back(sprite);
        }
        kinds_known_ = true;
    }
    return kinds_.at(static_cast<std::size_t>(sprite_type));
}

namespace {

// The stable sort by layer every query gives.
std::vector<SpritePtr> by_layer(std::vector<SpritePtr> sprites) {
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpritePtr& a, const SpritePtr& b) { return a->z_index < b->z_index; });
    return sprites;
}

}  // namespace

// The list is copied into by_layer(), so sorting leaves the kept one in list order.
std::vector<SpritePtr> Sprites::find_by_type(SpriteType sprite_type) const { return by_layer(of_kind(sprite_type)); }

std::vector<SpritePtr> Sprites::find_by_pos(const Position& pos) const {
    return sorted_where([&](const Sprite& s) { return s.position == pos; });
}

std::vector<SpritePtr> Sprites::find_by_type_and_pos(SpriteType sprite_type, const Position& pos) const {
    std::vector<SpritePtr> found;
    for (const SpritePtr& sprite : of_kind(sprite_type)) {
        if (sprite->position == pos) found.push_back(sprite);
    }
    return by_layer(std::move(found));
}
