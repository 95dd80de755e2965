#pragma once

#include <memory>

#include "sprites/creature_fixture.hpp"

// A room for fights: creatures and things placed by hand, frames run as the
// game runs them.
class CombatTest : public CreatureTest {
protected:
    // One frame of the room's update walk: live and by index, so sprites
    // appended during the walk are updated in the same frame.
    void walk(int delta_t = 16) {
        context.delta_t = delta_t;
        const std::shared_ptr<Sprites> list = context.sprites;
        for (std::size_t index = 0; index < list->size(); ++index) {
            const SpritePtr sprite = (*list)[index];
            sprite->update(context);
        }
    }

    template <class T>
    std::size_t count() const {
        return context.sprites->of_class<T>().size();
    }

    template <class T>
    std::shared_ptr<T> only() const {
        const auto found = context.sprites->of_class<T>();
        return found.size() == 1 ? found.front() : nullptr;
    }

    std::shared_ptr<TestCreature> creature_with_lives(int x, int y, int lives, SpriteType type = SpriteType::ENEMY) {
        auto made = creature_at(x, y, type);
        made->lifes = lives;
        made->max_lifes = lives;
        return made;
    }
};
