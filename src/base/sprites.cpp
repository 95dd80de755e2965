/*
 * Looks up, removes and sorts the sprites of a room by walking a list of shared pointers from
 * front to back. The queries share one helper that filters, then sorts, and leaves the list itself
 * untouched.
 */
#include "base/sprites.hpp"

#include <algorithm>
#include <stdexcept>

// Later sprites move down one index and keep their order. The list gives up its share of the
// sprite, so the reference may dangle afterwards unless someone else holds it.
void Sprites::remove(const Sprite& sprite) {
    const auto found =
        std::find_if(sprites_.begin(), sprites_.end(), [&](const SpritePtr& s) { return s.get() == &sprite; });
    if (found == sprites_.end()) throw std::logic_error("Sprite is not in the list");
    sprites_.erase(found);
}

bool Sprites::contains(const Sprite& sprite) const {
    return std::any_of(sprites_.begin(), sprites_.end(), [&](const SpritePtr& s) { return s.get() == &sprite; });
}

template <class Keep>
std::vector<SpritePtr> Sprites::sorted_where(Keep keep) const {
    std::vector<SpritePtr> result;
    for (const auto& sprite : sprites_) {
        // The result shares ownership, so callers can walk it while the list changes. Entries must
        // not be null.
        if (keep(*sprite)) result.push_back(sprite);
    }
    // Layers 2, 1, 2 come out as 1, 2, 2, with the first 2 still ahead of the other.
    std::stable_sort(result.begin(), result.end(),
                     [](const SpritePtr& a, const SpritePtr& b) { return a->z_index < b->z_index; });
    return result;
}

std::vector<SpritePtr> Sprites::by_z_index() const {
    return sorted_where([](const Sprite&) { return true; });
}

std::vector<SpritePtr> Sprites::find_by_type(SpriteType sprite_type) const {
    return sorted_where([&](const Sprite& s) { return s.sprite_type() == sprite_type; });
}

std::vector<SpritePtr> Sprites::find_by_pos(const Position& pos) const {
    return sorted_where([&](const Sprite& s) { return s.position == pos; });
}

std::vector<SpritePtr> Sprites::find_by_type_and_pos(SpriteType sprite_type, const Position& pos) const {
    return sorted_where([&](const Sprite& s) { return s.position == pos && s.sprite_type() == sprite_type; });
}
