/*
 * Checks when sprite classes prepare their pictures and how a sprite turns its tile position into
 * pixels. Building the first object prepares its class and enters it in a shared registry; later
 * changes of the render context reach the class through that registry. The callbacks are lambdas
 * that count their calls or note what they see, so a test can tell when its class was prepared.
 */
#include <gtest/gtest.h>

#include "base/probe_sprite.hpp"
#include "base/sprite.hpp"
#include "harness/game_harness.hpp"

namespace {

// The least a concrete sprite needs. The class comes from the caller, so that each test can watch
// one of its own.
struct Counted : Sprite {
    explicit Counted(SpriteClass& cls) : Sprite(cls) {}
    void update(Context&) override {}
    Picture image() const override { return {}; }
    SpriteType sprite_type() const override { return SpriteType::GHOST; }
};

// Each test makes its own classes; a class leaves the registry as it ends.
TEST(SpriteClasses, PreparePicturesOnTheFirstObjectOnlyAndEachClassForItself) {
    // The callbacks hold references to these counters, so the counters are declared before the
    // classes and outlive them.
    int door_prepares = 0;
    int bossdoor_prepares = 0;
    SpriteClass door("Door", [&](SpriteClass&, const Viewport*) { ++door_prepares; });
    SpriteClass bossdoor("Bossdoor", [&](SpriteClass&, const Viewport*) { ++bossdoor_prepares; });
    Counted first(door);
    EXPECT_EQ(door_prepares, 1);
    Counted second(door);
    EXPECT_EQ(door_prepares, 1);
    EXPECT_EQ(bossdoor_prepares, 0);
    Counted boss(bossdoor);
    EXPECT_EQ(bossdoor_prepares, 1);
    EXPECT_EQ(door_prepares, 1);
}

TEST(SpriteClasses, AddedClassIsNotPreparedUntilPropagation) {
    int prepares = 0;
    SpriteClass cls("Lazy", [&](SpriteClass&, const Viewport*) { ++prepares; });
    Sprite::add_sprite_class(cls);
    EXPECT_EQ(prepares, 0);
    Counted object(cls);
    EXPECT_EQ(prepares, 0);  // already known: its first object does not prepare it
}

TEST(SpriteClasses, PropagationSetsTileSizeBeforeAnyClassRescales) {
    GameHarness harness;
    int seen_tile = 0;
    SpriteClass cls("Watcher", [&](SpriteClass&, const Viewport* viewport) {
        // A call without a viewport is passed over, so seen_tile can only come from one that
        // brings a viewport.
        if (viewport != nullptr) seen_tile = Sprite::tile_size;
    });
    Counted object(cls);
    harness.render_context->resize({1000, 500});
    Sprite::_update_render_context(*harness.render_context);
    // 500 pixels over nine rows are 55.6, cut to 55; the scaling below is 55 / 50 = 1.1.
    EXPECT_EQ(seen_tile, 55);
    EXPECT_EQ(Sprite::sidebar_width, 173);
    EXPECT_DOUBLE_EQ(Sprite::scaling, 1.1);
}

TEST(SpriteClasses, AClassJoinsTheRegistryOnlyOnceItsPicturesAreReady) {
    int attempts = 0;
    bool picture_there = false;
    // The exception leaves the constructor of the object being built, so no object exists and the
    // class stays out of the registry. The next object therefore tries again.
    SpriteClass cls("Unlucky", [&](SpriteClass&, const Viewport*) {
        ++attempts;
        if (!picture_there) throw std::runtime_error("Cannot load picture unlucky.png");
    });
    // Every object fails while the picture is missing, not just the first.
    EXPECT_THROW(Counted first(cls), std::runtime_error);
    EXPECT_THROW(Counted second(cls), std::runtime_error);
    EXPECT_EQ(attempts, 2);
    EXPECT_FALSE(Sprite::is_registered(cls));
    // A resize does not try the missing picture behind the reader's back.
    GameHarness harness;
    // Only registered classes are reached from here, so the count stays at 2.
    Sprite::_update_render_context(*harness.render_context);
    EXPECT_EQ(attempts, 2);
    picture_there = true;
    Counted third(cls);
    EXPECT_TRUE(Sprite::is_registered(cls));
    EXPECT_EQ(attempts, 3);
}

TEST(SpriteGeometry, BoundingBoxCoversTheTilesFromTheAnchor) {
    SpriteClass cls("Box", nullptr);
    Counted box(cls);
    Sprite::tile_size = 50;
    Sprite::sidebar_width = 150;
    box.position = Position(2, 3);
    box.width = 3;
    box.height = 1.5;
    // Left is 150 for the sidebar plus 2 * 50, top is 3 * 50, and the size is 3 * 50 by 1.5 * 50.
    EXPECT_EQ(box.bounding_box(), (Rect{250, 150, 150, 75}));
    box.position.reset();
    EXPECT_FALSE(box.rect().has_value());
}

}  // namespace
