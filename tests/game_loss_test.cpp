#include <gtest/gtest.h>

#include <functional>

#include "base/music_manager.hpp"
#include "harness/game_harness.hpp"
#include "sprites/sidebar.hpp"

namespace {

// A sprite that counts how often it is updated and drawn and can do one
// chosen thing in its update.
class Probe : public Sprite {
public:
    explicit Probe(std::function<void(Probe&, Context&)> act = {}) : Sprite(sprite_class()), act_(std::move(act)) {
        width = 1;
        height = 1;
    }
    static SpriteClass& sprite_class() {
        static SpriteClass cls("Probe", nullptr);
        return cls;
    }
    void update(Context& context) override {
        ++updates;
        if (act_) act_(*this, context);
    }
    Picture image() const override {
        ++draws;
        return Picture::blank(1, 1);
    }
    SpriteType sprite_type() const override { return SpriteType::GHOST; }

    int updates = 0;
    mutable int draws = 0;

private:
    std::function<void(Probe&, Context&)> act_;
};

// The player's death as the game sees it: the dying sprite leaves the room
// and reports the loss.
void die(Probe& self, Context& context) {
    context.remove_sprite(self);
    context.lost = true;
}

struct LossScene {
    GameHarness harness;
    std::shared_ptr<Floor> floor;
    std::shared_ptr<Probe> before = std::make_shared<Probe>();
    std::shared_ptr<Probe> doomed = std::make_shared<Probe>(die);
    std::shared_ptr<Probe> after = std::make_shared<Probe>();

    LossScene() {
        harness.load();
        auto room = std::make_shared<Room>(std::nullopt, "arena");
        room->sprites->append(before);
        room->sprites->append(doomed);
        room->sprites->append(after);
        floor = std::make_shared<Floor>("arena_floor", room);
        harness.game().floors.push_back(floor);
        harness.enter_floor("arena_floor");
    }
};

}  // namespace

TEST(GameLoss, TheWalkStopsAfterTheLosingSpriteAndTheMenuFollowsNextFrame) {
    LossScene scene;
    Game& game = scene.harness.game();
    const auto lost_room = game.current_room;

    scene.harness.step();

    EXPECT_EQ(scene.before->updates, 1);
    EXPECT_EQ(scene.doomed->updates, 1);
    EXPECT_EQ(scene.after->updates, 0) << "the walk must stop right after the sprite that lost the game";
    EXPECT_FALSE(scene.harness.context().lost);
    ASSERT_TRUE(game.current_floor->menu);
    // This frame's picture is still the room where it happened, without the dead.
    EXPECT_EQ(scene.harness.context().sprites, lost_room->sprites);
    EXPECT_EQ(scene.before->draws, 1);
    EXPECT_EQ(scene.after->draws, 1);
    EXPECT_EQ(scene.doomed->draws, 0);

    scene.harness.step();
    EXPECT_EQ(scene.harness.context().sprites, game.current_room->sprites);
    EXPECT_EQ(game.current_room->name, "main_menu");
    EXPECT_EQ(scene.before->updates, 1);
    EXPECT_EQ(scene.before->draws, 1);
}

TEST(GameLoss, AReloadRebuildsTheWorldAndKeepsTheShell) {
    LossScene scene;
    Game& game = scene.harness.game();
    const Context* context_before = &game.context;
    const auto old_sidebar = game.sidebar;
    const auto old_floors = game.floors;
    const auto old_screen = scene.harness.render_context->screen.surface();
    MusicManager::set_sound(false);

    scene.harness.step({}, {}, 23);

    // Made anew: floors, rooms, sprites and the sidebar.
    EXPECT_NE(game.sidebar, old_sidebar);
    ASSERT_EQ(game.floors.size(), old_floors.size() - 1) << "the floor added by hand is gone";
    for (std::size_t i = 0; i < game.floors.size(); ++i) {
        EXPECT_NE(game.floors[i], old_floors[i]);
        EXPECT_EQ(game.floors[i]->name, old_floors[i]->name);
    }
    EXPECT_TRUE(game.floors.back()->menu);
    // Kept: the render context and its window, the context with its frame
    // length, the known sprite classes and the music switch.
    EXPECT_EQ(&game.context, context_before);
    EXPECT_EQ(game.context.delta_t, 23);
    EXPECT_EQ(&game.render_context, scene.harness.render_context.get());
    EXPECT_EQ(scene.harness.render_context->screen.surface(), old_screen);
    EXPECT_TRUE(Sprite::is_registered(Probe::sprite_class()));
    EXPECT_TRUE(Sprite::is_registered(SideBar::sprite_class()));
    EXPECT_FALSE(MusicManager::sound());
    MusicManager::set_sound(true);
}

TEST(GameLoss, RequestsMadeBeforeTheLossAreDropped) {
    GameHarness harness;
    harness.load();
    auto room = std::make_shared<Room>(std::nullopt, "arena");
    room->sprites->append(std::make_shared<Probe>([](Probe&, Context& context) {
        context.change_room = "elsewhere";
        context.change_level = "00";
    }));
    room->sprites->append(std::make_shared<Probe>(die));
    harness.game().floors.push_back(std::make_shared<Floor>("arena_floor", room));
    harness.enter_floor("arena_floor");

    harness.step();
    EXPECT_FALSE(harness.context().change_room.has_value());
    EXPECT_FALSE(harness.context().change_level.has_value());
    harness.step();
    EXPECT_TRUE(harness.game().current_floor->menu);
    EXPECT_EQ(harness.game().current_room->name, "main_menu");
}
