/*
 * Supplies a bare creature and a room to stand it in, so that rules shared by living objects can
 * be run without a real enemy. The fixture resets the static tile size and sidebar before each
 * test, put builds a sprite and appends it to the context's list, and creature_at adds a position
 * on top of put. Time passes only as the test hands milliseconds to tick.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "base/context.hpp"
#include "base/stand_in.hpp"
#include "platform/directory.hpp"
#include "base/res.hpp"
#include "sprites/living_object.hpp"

// A creature of any kind with a plain grey picture, for the rules all creatures share.
class TestCreature : public LivingObject {
public:
    static inline double _MOVE_COOLDOWN = 200;
    static constexpr Color GREY{200, 200, 200, 255};

    explicit TestCreature(SpriteType type = SpriteType::ENEMY, int lives = 3)
        : LivingObject(sprite_class(), 1, 1.5), type_(type) {
        lifes = lives;
        max_lifes = lives;
    }

    static SpriteClass& sprite_class() {
        static SpriteClass instance("TestCreature", [](SpriteClass& cls, const Viewport*) {
            // With 32-pixel tiles this is 32 x 48, the same 1 by 1.5 tiles that the constructor
            // gives to LivingObject.
            Picture frame = Picture::blank(tile_size, tile_size * 3 / 2);
            frame.fill(GREY);
            cls.set_picture("frame", frame);
        });
        return instance;
    }
    // The qualified call reaches the base's sprite_class, which the static function of that name
    // here would otherwise hide.
    const Picture& class_frame() const { return Sprite::sprite_class().picture("frame"); }

    SpriteType sprite_type() const override { return type_; }

protected:
    double class_move_cooldown() const override { return _MOVE_COOLDOWN; }
    int animation_length() const override { return 4; }
    double miliseconds_per_frame() const override { return 200; }
    Picture _image() const override { return class_frame(); }

private:
    SpriteType type_;
};

// A room of its own for each test, on the game's real pictures, 32-pixel tiles.
class CreatureTest : public ::testing::Test {
protected:
    void SetUp() override {
        res::set_root(program_directory() + "res");
        Sprite::tile_size = 32;
        Sprite::sidebar_width = 0;
    }

    template <class T, class... Args>
    std::shared_ptr<T> put(Args&&... args) {
        auto sprite = std::make_shared<T>(std::forward<Args>(args)...);
        context.sprites->append(sprite);
        return sprite;
    }

    template <class T = TestCreature>
    std::shared_ptr<T> creature_at(int x, int y, SpriteType type = SpriteType::ENEMY) {
        std::shared_ptr<T> made;
        // Only TestCreature is given the type; for another T the argument is ignored and T must be
        // default-constructible.
        if constexpr (std::is_same_v<T, TestCreature>) {
            made = put<T>(type);
        } else {
            made = put<T>();
        }
        made->position = Position(x, y);
        return made;
    }

    // One frame of the shared timers.
    void tick(LivingObject& creature, int delta_t) {
        context.delta_t = delta_t;
        // The qualified name bypasses an override in a derived class, so just the shared update
        // runs.
        creature.LivingObject::update(context);
    }

    Context context;
};
