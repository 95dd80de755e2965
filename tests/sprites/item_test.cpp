/*
 * Checks what the pickups have in common: their place and layer, a picture of their own, and how a
 * bad tile or a missing file is refused. A table of factories and class accessors lets the shared
 * tests loop over the kinds, while single rules use Key, BossKey or a class with no picture file.
 * The fixture fixes tiles at 32 pixels.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sprites/creature_fixture.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/key.hpp"
#include "sprites/spdup.hpp"

namespace {

struct PickupKind {
    const char* name;
    std::function<std::shared_ptr<Item>(int, int)> make;
    // A plain function pointer, so a test can reach the class's store without holding a pickup.
    SpriteClass& (*sprite_class)();
    const char* file;
};

template <class T>
PickupKind kind(const char* name, const char* file) {
    // If T merely inherited sprite_class, this would yield the base's store, and the pairwise
    // comparison of addresses below would fail.
    return {name, [](int x, int y) { return std::make_shared<T>(x, y); }, &T::sprite_class, file};
}

// Filled before the tests start, so it holds only functions and names; no pickup is made until a
// test calls make.
const PickupKind KINDS[] = {
    kind<Key>("Key", "items/key/key.png"),
    kind<BossKey>("BossKey", "items/key/boss_key.png"),
    kind<Hpup>("Hpup", "items/powerup/hp_up.png"),
    kind<Dmgup>("Dmgup", "items/powerup/dmg_up.png"),
    kind<Spdup>("Spdup", "items/powerup/spd_up.png"),
    kind<Bomb>("Bomb", "items/bomb/bomb.png"),
};

// A pickup whose picture the data files lack.
class Unshipped : public Item {
public:
    Unshipped() : Item(sprite_class(), "/nowhere/unshipped", 1, 1) {}
    void apply_to(Player&) const override {}
    static SpriteClass& sprite_class() {
        static SpriteClass instance("Unshipped", prepare("/nowhere/unshipped"));
        return instance;
    }
};

}  // namespace

class ItemTest : public CreatureTest {};

TEST_F(ItemTest, EveryPickupLiesOnItsTileOnTheGroundLayer) {
    for (const PickupKind& k : KINDS) {
        const auto pickup = k.make(3, 7);
        EXPECT_EQ(*pickup->position, Position(3, 7)) << k.name;
        EXPECT_EQ(pickup->sprite_type(), SpriteType::ITEM) << k.name;
        EXPECT_EQ(pickup->z_index, ZIndex::GROUND) << k.name;
        // Tile (3, 7) at 32 pixels starts at (96, 224).
        EXPECT_EQ(*pickup->rect(), (Rect{3 * 32, 7 * 32, 32, 32})) << k.name;
    }
}

TEST_F(ItemTest, EachClassShowsItsOwnPictureScaledToOneTile) {
    for (const PickupKind& k : KINDS) {
        const auto pickup = k.make(1, 1);
        // Loaded and scaled afresh from the file instead of taken from the class, so a kind wired
        // to the wrong file shows up as differing pixels.
        const Picture expected = Picture::load(res::IMG_DIR + k.file).scaled(32, 32);
        EXPECT_EQ(pickup->image().differing_pixels(expected), 0) << k.name << " should show " << k.file;
        EXPECT_TRUE(Sprite::is_registered(k.sprite_class())) << k.name;
    }
    // Six stores, not one shared by the base.
    for (const PickupKind& a : KINDS) {
        for (const PickupKind& b : KINDS) {
            if (&a != &b) {
                EXPECT_NE(&a.sprite_class(), &b.sprite_class()) << a.name << " " << b.name;
            }
        }
    }
}

TEST_F(ItemTest, PicturesFollowTheTileSize) {
    const auto key = std::make_shared<Key>(1, 1);
    // Changing the size alone does not redraw the stored picture; the class update after it does,
    // and the existing key then shows the new one.
    Sprite::tile_size = 50;
    Key::sprite_class().update_render_context(nullptr);
    EXPECT_EQ(key->image().width(), 50);
    EXPECT_EQ(key->image().height(), 50);
}

TEST_F(ItemTest, TileOffTheGridIsRefused) {
    try {
        // Columns end at 12, so 13 is the first one refused.
        Key key(13, 2);
        FAIL() << "a key was put off the grid";
    } catch (const GameError& error) {
        EXPECT_STREQ(error.what(), "Position out of bounds");
    }
}

TEST_F(ItemTest, MissingPictureFailsTheFirstPickupAndLeavesItsClassUnregistered) {
    // The picture is first needed when a pickup is constructed, so the exception comes from there;
    // the class object can still be asked afterwards.
    EXPECT_THROW(Unshipped{}, std::runtime_error);
    EXPECT_FALSE(Sprite::is_registered(Unshipped::sprite_class()));
}

TEST_F(ItemTest, BossKeyIsNoKey) {
    // Held as a Sprite so that the cast tests the real type: were BossKey derived from Key, it
    // would pass for a plain key.
    const std::shared_ptr<Sprite> boss_key = std::make_shared<BossKey>(2, 2);
    EXPECT_EQ(dynamic_cast<Key*>(boss_key.get()), nullptr);
}
