#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "harness/game_harness.hpp"
#include "main_menu/main_menu.hpp"

namespace {

// What the frame would show if the whole window were filled first.
Picture drawn_over_full_fill(const Sprites& sprites, const Picture& like) {
    Picture reference = like.copy();
    reference.fill(Game::FILL_COLOR);
    for (const SpritePtr& sprite : sprites.by_z_index()) {
        const Picture picture = sprite->image();
        const auto at = sprite->rect();
        if (picture && at) reference.draw(picture, at->x, at->y);
    }
    return reference;
}

}  // namespace

// At 888 x 500 (tile 55) the sidebar is 165 pixels wide and the room begins
// at 173: the fill colour must still show in the strip between them and in
// the rows below the sidebar, though only uncovered parts are filled.
TEST(GameRender, FillsOnlyWhatNoOpaquePictureCoversWithTheSamePicture) {
    GameHarness harness(GameHarness::default_resource_root(), {1000, 500});
    harness.load();
    harness.enter_floor("00");
    harness.step();
    harness.step({}, {KeyboardKey::Right}, 40);
    const Picture& screen = harness.render_context->screen;
    ASSERT_EQ(screen.width(), 888);
    for (int x : {165, 168, 172}) EXPECT_EQ(screen.pixel(x, 100), Game::FILL_COLOR) << x;
    EXPECT_EQ(screen.pixel(10, 497), Game::FILL_COLOR);
    EXPECT_EQ(screen.differing_pixels(drawn_over_full_fill(harness.sprites(), screen)), 0);

    // The menu, whose overlay covers everything.
    harness.load();
    harness.step();
    EXPECT_EQ(screen.differing_pixels(drawn_over_full_fill(harness.sprites(), screen)), 0);
}

// Each frame draws only what changed since the last one; what the screen
// then holds must be the picture a full redraw gives, frame after frame.
TEST(GameRender, DrawingOnlyWhatChangedShowsWhatAFullRedrawShowsInEveryFrame) {
    struct Scene {
        std::string what;
        std::function<void(GameHarness&)> enter;
        std::vector<std::set<KeyboardKey>> held;  // one entry per frame
        std::vector<RawEvent> events;             // in the middle frame
    };
    auto repeat = [](std::set<KeyboardKey> keys, int frames) {
        return std::vector<std::set<KeyboardKey>>(static_cast<std::size_t>(frames), keys);
    };
    auto then = [](std::vector<std::set<KeyboardKey>> a, const std::vector<std::set<KeyboardKey>>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<Scene> scenes = {
        {"the menu, idle and moving its choice",
         [](GameHarness&) {},
         then(repeat({}, 12), then(repeat({KeyboardKey::Down}, 3), repeat({}, 12))),
         {}},
        {"walking and pushing a stone",
         [](GameHarness& h) { h.enter_floor("00"); },
         then(repeat({KeyboardKey::Right}, 20), then(repeat({KeyboardKey::Up}, 10), repeat({KeyboardKey::Right}, 20))),
         {}},
        {"a fight",
         [](GameHarness& h) { h.enter_floor("01"); },
         then(repeat({KeyboardKey::Space}, 6), then(repeat({KeyboardKey::Left}, 12), repeat({KeyboardKey::Space}, 12))),
         {}},
        {"a resize while walking",
         [](GameHarness& h) { h.enter_floor("00"); },
         repeat({KeyboardKey::Down}, 16),
         {RawEvent::resized(1280, 720)}},
        {"a resize that snaps to 16:9",
         [](GameHarness& h) { h.enter_floor("00"); },
         repeat({KeyboardKey::Right}, 16),
         {RawEvent::resized(1000, 700)}},
        // Chosen in the middle frame: the label flies out, the first room comes.
        {"the choice in the menu and the first room",
         [](GameHarness&) {},
         repeat({}, 110),
         {RawEvent::key_down(KeyboardKey::Space)}},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.what);
        GameHarness harness(GameHarness::default_resource_root(), {888, 500});
        harness.load();
        scene.enter(harness);
        harness.step();
        int frame = 0;
        for (const auto& held : scene.held) {
            const bool middle = frame == static_cast<int>(scene.held.size()) / 2;
            // A resize is the user's: the window has the size before it says so.
            for (const RawEvent& event : middle ? scene.events : std::vector<RawEvent>{}) {
                if (event.kind == RawEvent::Kind::Resized) {
                    harness.render_context->window().request_size(event.width, event.height);
                }
            }
            harness.step(middle ? scene.events : std::vector<RawEvent>{}, held, 16);
            const Picture& screen = harness.render_context->screen;
            ASSERT_EQ(screen.differing_pixels(drawn_over_full_fill(harness.sprites(), screen), false), 0)
                << "frame " << frame;
            ++frame;
        }
    }
}

// A frame in which nothing moved draws nothing; one in which a sprite moved
// draws less than the room.
TEST(GameRender, AFrameDrawsOnlyWhereSomethingChanged) {
    GameHarness harness(GameHarness::default_resource_root(), {888, 500});
    harness.load();
    harness.enter_floor("00");
    harness.step();
    const Rect whole{0, 0, harness.render_context->screen.width(), harness.render_context->screen.height()};
    EXPECT_EQ(harness.game().changed_areas(), std::vector<Rect>{whole});  // a new room
    harness.step();
    harness.step();
    EXPECT_TRUE(harness.game().changed_areas().empty());
    harness.hold({KeyboardKey::Right}, 4);
    long long drawn = 0;
    for (const Rect& area : harness.game().changed_areas()) drawn += 1LL * area.w * area.h;
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 1LL * whole.w * whole.h / 4);
}

// After a difficulty is chosen the menu only lets its label fly out for
// 700 ms: the first room's pictures are made then, a sprite's worth a frame,
// so the frame that shows the room makes none. Entered without notice
// (straight onto the floor, as a stair goes) the room's first frame makes
// them as it draws: the count does see the room's pictures.
TEST(GameRender, TheFirstRoomsPicturesAreMadeWhileTheChosenLabelFliesOut) {
    struct Case {
        const char* what;
        bool chosen_in_menu;
    };
    for (const Case& c : {Case{"chosen in the menu", true}, Case{"entered without notice", false}}) {
        SCOPED_TRACE(c.what);
        // Every class makes its pictures anew, as after start-up.
        Sprite::release_class_pictures();
        GameHarness harness(GameHarness::default_resource_root(), {888, 500});
        harness.load();
        harness.hold({}, MainMenu::_INITIAL_TICKS + 1);
        long long made_before_room = Sprite::pictures_made();
        if (c.chosen_in_menu) {
            harness.step({RawEvent::key_down(KeyboardKey::Space)});
            const long long made_at_choice = Sprite::pictures_made();
            for (int frame = 0; frame < 100 && harness.game().current_floor->menu; ++frame) {
                made_before_room = Sprite::pictures_made();
                harness.step();
            }
            EXPECT_GT(made_before_room, made_at_choice) << "nothing made during the blend-out";
            // The room's track was read and checked ahead too, and then started.
            const std::string track = MusicManager::track_path("levelsoundtrack");
            const std::vector<std::string> last_two(harness.music.calls.end() - 2, harness.music.calls.end());
            EXPECT_EQ(last_two, (std::vector<std::string>{"prepare " + track, "load " + track}));
        } else {
            harness.enter_floor("00");
            harness.step();
        }
        ASSERT_EQ(harness.game().current_floor->name, "00");
        const long long made_by_first_frame = Sprite::pictures_made() - made_before_room;
        if (c.chosen_in_menu) {
            EXPECT_EQ(made_by_first_frame, 0);
        } else {
            EXPECT_GT(made_by_first_frame, 0);
        }
    }
}
