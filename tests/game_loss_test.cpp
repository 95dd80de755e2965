#include <gtest/gtest.h>

#include "base/music_manager.hpp"
#include "base/probe_sprite.hpp"
#include "harness/game_harness.hpp"
#include "sprites/sidebar.hpp"

namespace {

constexpr Color MARK{10, 200, 30, 255};

// A loaded game on a hand-made floor whose one room holds three probes; the
// middle one dies as the player does: it leaves the room and reports the loss.
class GameLoss : public ::testing::Test {
protected:
    void SetUp() override {
        harness.load();
        auto room = std::make_unique<Room>(std::nullopt, "arena");
        for (const auto& probe : {before, doomed, after}) room->sprites->append(probe);
        doomed->on_update = [this](Context& context) {
            context.remove_sprite(*doomed);
            context.lost = true;
        };
        // A marked tile shows which room a frame drew.
        before->picture = Picture::blank(Sprite::tile_size, Sprite::tile_size);
        before->picture.fill(MARK);
        before->width = before->height = 1;
        before->position = Position(6, 4);
        game().floors.push_back(std::make_unique<Floor>("arena_floor", std::move(room)));
        harness.enter_floor("arena_floor");
        // The room itself goes with the rebuild; its sprites outlive it while held.
        lost_room_sprites = game().current_room->sprites;
    }

    Game& game() { return harness.game(); }
    bool mark_drawn() {
        const Rect at = *before->rect();
        return harness.render_context->screen.pixel(at.x + 1, at.y + 1) == MARK;
    }

    GameHarness harness;
    std::vector<std::string> log;
    std::shared_ptr<Probe> before = std::make_shared<Probe>("before", log);
    std::shared_ptr<Probe> doomed = std::make_shared<Probe>("doomed", log);
    std::shared_ptr<Probe> after = std::make_shared<Probe>("after", log);
    std::shared_ptr<Sprites> lost_room_sprites;
};

}  // namespace

TEST_F(GameLoss, TheWalkStopsAfterTheLosingSpriteAndTheMenuFollowsNextFrame) {
    harness.step();

    EXPECT_EQ(log, (std::vector<std::string>{"before", "doomed"}))
        << "the walk must stop right after the sprite that lost the game";
    EXPECT_FALSE(harness.context().lost);
    ASSERT_TRUE(game().current_floor->menu);
    // This frame's picture is still the room where it happened, without the dead.
    EXPECT_EQ(harness.context().sprites, lost_room_sprites);
    EXPECT_FALSE(lost_room_sprites->contains(*doomed));
    EXPECT_TRUE(mark_drawn());

    harness.step();
    EXPECT_EQ(harness.context().sprites, game().current_room->sprites);
    EXPECT_EQ(game().current_room->name, "main_menu");
    EXPECT_FALSE(mark_drawn());
    EXPECT_EQ(log.size(), 2u) << "nothing of the lost room runs again";
}

TEST_F(GameLoss, AReloadRebuildsTheWorldAndKeepsTheShell) {
    const Context* context_before = &game().context;
    const auto old_sidebar = game().sidebar;
    // Each old floor by name and its first room's sprites, held so that a new
    // room cannot take the same address.
    struct OldFloor {
        std::string name;
        std::shared_ptr<Sprites> first_room;
    };
    std::vector<OldFloor> old_floors;
    for (const auto& floor : game().floors) old_floors.push_back({floor->name, floor->rooms.front()->sprites});
    const Picture old_screen = harness.render_context->screen;
    MusicManager::set_sound(false);

    harness.step({}, {}, 23);

    // Made anew: floors, rooms, sprites and the sidebar.
    EXPECT_NE(game().sidebar, old_sidebar);
    ASSERT_EQ(game().floors.size(), old_floors.size() - 1) << "the floor added by hand is gone";
    for (std::size_t i = 0; i < game().floors.size(); ++i) {
        EXPECT_NE(game().floors[i]->rooms.front()->sprites, old_floors[i].first_room);
        EXPECT_EQ(game().floors[i]->name, old_floors[i].name);
    }
    EXPECT_TRUE(game().floors.back()->menu);
    // Kept: the render context and its window, the context with its frame
    // length, the known sprite classes and the music switch.
    EXPECT_EQ(&game().context, context_before);
    EXPECT_EQ(game().context.delta_t, 23);
    EXPECT_EQ(&game().render_context, harness.render_context.get());
    EXPECT_TRUE(harness.render_context->screen.is(old_screen));
    EXPECT_TRUE(Sprite::is_registered(Probe::sprite_class()));
    EXPECT_TRUE(Sprite::is_registered(SideBar::sprite_class()));
    EXPECT_FALSE(MusicManager::sound());
}

TEST_F(GameLoss, RequestsMadeBeforeTheLossAreDropped) {
    before->on_update = [](Context& context) {
        context.change_room = "elsewhere";
        context.change_level = "00";
    };
    harness.step();
    EXPECT_FALSE(harness.context().change_room.has_value());
    EXPECT_FALSE(harness.context().change_level.has_value());
    harness.step();
    EXPECT_TRUE(game().current_floor->menu);
    EXPECT_EQ(game().current_room->name, "main_menu");
}
