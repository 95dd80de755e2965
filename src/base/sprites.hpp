#pragma once

#include <array>
#include <memory>
#include <vector>

#include "base/sprite.hpp"

// A room's sprites in the order they were added. Sprites are told apart by
// identity. Every query returns a new list sorted by z_index with a stable
// sort, so sprites of one layer keep their list order.
//
// The queries by kind look only at the sprites of that kind: each enemy asks
// for the player several times a frame, and a walk through the whole list
// each time made a room of 2000 enemies cost its frame several ms. The lists
// by kind (in list order) are kept from one query to the next and made again
// after a sprite comes or goes; a sprite's kind never changes.
class Sprites {
public:
    Sprites() = default;
    explicit Sprites(std::vector<SpritePtr> sprites) : sprites_(std::move(sprites)) {}

    void append(SpritePtr sprite) {
        sprites_.push_back(std::move(sprite));
        forget_kinds();
    }
    // Removes the first occurrence of that very object; throws std::logic_error if absent.
    void remove(const Sprite& sprite);
    bool contains(const Sprite& sprite) const;
    std::size_t size() const { return sprites_.size(); }
    bool empty() const { return sprites_.empty(); }
    const SpritePtr& operator[](std::size_t index) const { return sprites_[index]; }
    auto begin() const { return sprites_.begin(); }
    auto end() const { return sprites_.end(); }

    std::vector<SpritePtr> by_z_index() const;
    std::vector<SpritePtr> find_by_type(SpriteType sprite_type) const;
    // Compares anchor tiles only; a sprite without position is never found.
    std::vector<SpritePtr> find_by_pos(const Position& pos) const;
    std::vector<SpritePtr> find_by_type_and_pos(SpriteType sprite_type, const Position& pos) const;

    // The sprites of one class (or its subclasses), in list order.
    template <class T>
    std::vector<std::shared_ptr<T>> of_class() const {
        std::vector<std::shared_ptr<T>> found;
        for (const auto& sprite : sprites_) {
            if (auto typed = std::dynamic_pointer_cast<T>(sprite)) found.push_back(std::move(typed));
        }
        return found;
    }

private:
    template <class Keep>
    std::vector<SpritePtr> sorted_where(Keep keep) const;

    static constexpr std::size_t KINDS = 7;
    // The sprites of one kind, in list order.
    const std::vector<SpritePtr>& of_kind(SpriteType sprite_type) const;
    void forget_kinds() {
        if (!kinds_known_) return;
        for (auto& kind : kinds_) kind.clear();
        kinds_known_ = false;
    }

    std::vector<SpritePtr> sprites_;
    mutable std::array<std::vector<SpritePtr>, KINDS> kinds_;
    mutable bool kinds_known_ = false;
};
