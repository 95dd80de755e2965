#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>

#include "base/probe_sprite.hpp"
#include "base/res.hpp"
#include "base/temp_tree.hpp"
#include "harness/hostile_files.hpp"
#include "harness/game_harness.hpp"
#include "main_menu/main_menu.hpp"
#include "sprites/sidebar.hpp"

namespace {

using Log = std::vector<std::string>;

// A small world built in code: floor "t" with rooms "a" and "b", floor "u"
// with room "c", and floor "empty" whose room holds no player.
class GameLoop : public ::testing::Test {
protected:
    void SetUp() override {
        Sprite::_update_render_context(*harness.render_context);
        auto t = add_floor("t", {"a", "b"});
        add_floor("u", {"c"});
        add_floor("empty", {"e"});
        game().current_floor = t;
        game().current_room = t->rooms[0].get();
        player = put("a", "player", SpriteType::PLAYER);
        player->position = Position(6, 0);
        put("c", "c-player", SpriteType::PLAYER);
    }

    Game& game() { return harness.game(); }

    Floor* add_floor(const std::string& name, std::vector<std::string> rooms) {
        auto floor = std::make_unique<Floor>(name);
        for (const auto& room : rooms) floor->rooms.push_back(std::make_unique<Room>(std::nullopt, room));
        return game().floors.emplace_back(std::move(floor)).get();
    }

    Room* room(const std::string& name) {
        for (const auto& floor : game().floors) {
            for (const auto& r : floor->rooms) {
                if (r->name == name) return r.get();
            }
        }
        return nullptr;
    }

    std::shared_ptr<Probe> put(const std::string& room_name, const std::string& name,
                               SpriteType type = SpriteType::GHOST) {
        auto probe = std::make_shared<Probe>(name, log, type);
        room(room_name)->sprites->append(probe);
        return probe;
    }

    // Runs `action` on the first update only.
    static std::function<void(Context&)> once(std::function<void(Context&)> action) {
        return [action, done = false](Context& context) mutable {
            if (!done) action(context);
            done = true;
        };
    }

    GameHarness harness;
    Log log;
    std::shared_ptr<Probe> player;
};

TEST_F(GameLoop, SpriteAppendedDuringTheWalkIsUpdatedInTheSameFrame) {
    auto first = put("a", "first");
    first->on_update = once([&](Context& context) { context.sprites->append(std::make_shared<Probe>("arrow", log)); });
    harness.step();
    EXPECT_EQ(log, (Log{"player", "first", "arrow"}));
}

TEST_F(GameLoop, SelfRemovalSkipsTheNextSpriteForOneFrame) {
    auto leaving = put("a", "leaving");
    put("a", "skipped");
    put("a", "last");
    leaving->on_update = [&](Context& context) { context.remove_sprite(*leaving); };
    harness.step();
    EXPECT_EQ(log, (Log{"player", "leaving", "last"}));
    log.clear();
    harness.step();
    EXPECT_EQ(log, (Log{"player", "skipped", "last"}));
}

TEST_F(GameLoop, SpriteRemovedAheadOfTheWalkIsNotUpdated) {
    auto picker = put("a", "picker");
    auto item = put("a", "item");
    picker->on_update = once([&](Context& context) { context.sprites->remove(*item); });
    harness.step();
    EXPECT_EQ(log, (Log{"player", "picker"}));
}

TEST_F(GameLoop, RoomRequestTakesEffectNextFrameAndPlayerArrivesAtOppositeEdge) {
    auto door = put("a", "door");
    put("a", "after-door");
    put("b", "in-b");
    door->on_update = once([](Context& context) { context.change_room = "b"; });
    harness.step();
    EXPECT_EQ(log, (Log{"player", "door", "after-door"}));
    EXPECT_EQ(game().current_room->name, "a");
    log.clear();
    harness.step();
    EXPECT_EQ(game().current_room->name, "b");
    EXPECT_EQ(player->position, Position(6, 8));
    // The player comes last, after the sidebar that entering appended.
    EXPECT_EQ(log, (Log{"in-b", "player"}));
    EXPECT_FALSE(room("a")->sprites->contains(*player));
    EXPECT_FALSE(game().context.change_room.has_value());
}

TEST_F(GameLoop, RoomChangeComesBeforeFloorChangeBothBeforeTheWalk) {
    put("c", "in-c");
    game().context.change_room = "b";
    game().context.change_level = "u";
    harness.step();
    EXPECT_EQ(game().current_floor->name, "u");
    EXPECT_EQ(game().current_room->name, "c");
    EXPECT_TRUE(room("b")->sprites->contains(*player));  // moved into b before the floor changed
    EXPECT_EQ(log, (Log{"c-player", "in-c"}));
}

TEST_F(GameLoop, SidebarJoinsRoomsOfLevelFloorsOnly) {
    game().set_room("b");
    EXPECT_TRUE(room("b")->sprites->contains(*game().sidebar));
    game().floors[1]->menu = true;
    game().set_floor("u");
    EXPECT_FALSE(room("c")->sprites->contains(*game().sidebar));
}

// A picture whose chunks are whole but whose data does not decode: one
// lined up is tried in the idle time of a frame, the rest before a floor.
class PictureChecks : public GameLoop {
protected:
    void SetUp() override {
        GameLoop::SetUp();
        Picture::blank(4, 4).save_png(good);
        // The header says twice the rows the data holds.
        std::ifstream in(good, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        tree.write("bad.png", hostile::png_with_header(bytes, 4, 8, 8));
    }

    static std::string failure(const std::function<void()>& action) {
        try {
            action();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }

    TempTree tree;
    const std::string good = tree.path() + "/good.png";
    const std::string bad = tree.path() + "/bad.png";
};

TEST_F(PictureChecks, OnePictureIsDecodedInTheIdleTimeOfEachFrame) {
    game().check_pictures({good, bad});
    EXPECT_EQ(failure([this] { game().use_idle_time(); }), "");
    EXPECT_NE(failure([this] { game().use_idle_time(); }).find(bad + ": "), std::string::npos);
    EXPECT_EQ(failure([this] { game().use_idle_time(); }), "");  // tried once
}

TEST_F(PictureChecks, AFloorIsEnteredOnlyOnceEveryPictureDecoded) {
    game().check_pictures({good, bad});
    EXPECT_NE(failure([this] { game().set_floor("u"); }).find(bad + ": "), std::string::npos);
    EXPECT_EQ(game().current_floor->name, "t");
}

TEST_F(PictureChecks, TheMenuIsShownWithPicturesStillLinedUp) {
    game().floors[1]->menu = true;
    game().check_pictures({bad});
    EXPECT_EQ(failure([this] { game().set_floor("u"); }), "");
    EXPECT_EQ(game().current_floor->name, "u");
}

// The menu's overlay is decoded to show the first frame; decoding it a second
// time for the check would only make a frame of the menu late: the next
// picture in line is checked in that frame instead.
TEST(PictureChecksInGame, APictureTheGameHoldsDecodedIsNotDecodedAgain) {
    GameHarness harness;
    harness.load();
    harness.step();
    ASSERT_TRUE(Sprite::holds_decoded("menu/overlay.png"));
    TempTree tree;
    const std::string bad = tree.write("bad.png", "not a picture at all");
    harness.game().check_pictures({res::IMG_DIR + "menu/overlay.png", bad});
    try {
        harness.game().use_idle_time();
        ADD_FAILURE() << "the overlay was decoded again, the broken picture not yet";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
}

TEST_F(GameLoop, ExitRequestEndsTheLoopWithoutUpdatingSprites) {
    game().context.change_level = "exit";
    harness.step();
    EXPECT_FALSE(game().running);
    EXPECT_TRUE(game().reached_exit);  // the stair's sound may ring out
    EXPECT_TRUE(log.empty());
}

TEST_F(GameLoop, QuitStillRunsTheWholeFrame) {
    harness.step({RawEvent::key_down(KeyboardKey::Escape)});
    EXPECT_FALSE(game().running);
    EXPECT_FALSE(game().reached_exit);  // a player who quits is not kept waiting
    EXPECT_EQ(log, (Log{"player"}));
}

TEST_F(GameLoop, DrawsByLayerWithLaterSpritesOverEarlierOnesOfTheSameLayer) {
    auto solid = [](Color color) {
        Picture picture = Picture::blank(50, 50);
        picture.fill(color);
        return picture;
    };
    auto top = put("a", "top");
    auto low = put("a", "low");
    auto tie_first = put("a", "tie-first");
    auto tie_second = put("a", "tie-second");
    top->picture = solid({255, 0, 0, 255});
    top->z_index = 5;
    low->picture = solid({0, 255, 0, 255});
    low->z_index = -5;
    tie_first->picture = solid({0, 0, 255, 255});
    tie_second->picture = solid({0, 255, 255, 255});
    for (auto& p : {top, low}) p->position = Position(1, 1);
    for (auto& p : {tie_first, tie_second}) p->position = Position(2, 2);
    harness.step();
    const Picture& screen = harness.render_context->screen;
    EXPECT_EQ(screen.pixel(150 + 60, 60), (Color{255, 0, 0, 255}));
    EXPECT_EQ(screen.pixel(150 + 110, 110), (Color{0, 255, 255, 255}));
    EXPECT_EQ(screen.pixel(150 + 10, 10), (Color{200, 200, 100, 255}));
}

// A drag: the window has the user's last size while the sizes come in; the
// game shows the picture at that size between bars and asks for the 16:9 fit
// only once the window is still, from the size it then has.
TEST_F(GameLoop, TheWindowIsAskedForItsFitOnlyOnceItIsStill) {
    Window& window = harness.render_context->window();
    window.request_size(1000, 500);
    window.request_size(640, 480);
    const int before = Probe::prepared;
    harness.step({RawEvent::resized(1000, 500), RawEvent::resized(640, 480)});
    EXPECT_EQ(window.real_size(), (std::pair{640, 480}));
    EXPECT_EQ(harness.render_context->resolution, (std::pair{640, 360}));
    EXPECT_EQ(harness.render_context->picture_area, (Rect{0, 60, 640, 360}));
    EXPECT_EQ(Probe::prepared, before + 1);
    harness.hold({}, RenderContext::SETTLE_FRAMES - 2);
    EXPECT_EQ(window.real_size(), (std::pair{640, 480}));  // the drag may go on
    harness.settle();
    EXPECT_EQ(window.real_size(), (std::pair{640, 360}));
    EXPECT_EQ(harness.render_context->picture_area, (Rect{0, 0, 640, 360}));
    EXPECT_EQ(Probe::prepared, before + 1);  // the same picture size: nothing to scale again

    // The window reporting the size we gave it leaves it at that size, a
    // pixel is never shaved off by snapping the fit again.
    harness.user_resizes(888, 500);
    harness.settle();
    EXPECT_EQ(window.real_size(), (std::pair{888, 499}));
    for (int i = 0; i < 3; ++i) harness.step({RawEvent::resized(888, 499)});
    harness.settle();
    EXPECT_EQ(window.real_size(), (std::pair{888, 499}));
    EXPECT_EQ(harness.render_context->resolution, (std::pair{888, 499}));
    EXPECT_EQ(Sprite::tile_size, 55);
}

// Input that hands out one list of events per frame, then nothing.
class FrameScript : public ScriptedInput {
public:
    std::vector<RawEvent> poll_events() override {
        ++polls;
        if (frames.empty()) return {};
        std::vector<RawEvent> next = std::move(frames.front());
        frames.erase(frames.begin());
        return next;
    }
    std::vector<std::vector<RawEvent>> frames;
    int polls = 0;
};

// A clock that counts its ticks and reports a chosen frame length.
class CountingClock : public FrameClock {
public:
    int tick(int fps) override {
        ++ticks;
        asked_fps = fps;
        return 23;
    }
    int ticks = 0;
    int asked_fps = 0;
};

// The whole loop as the application runs it: load, then frames until the
// window's close request; the frame that receives it is still drawn.
TEST(GameRun, LoadsTheMenuAndRunsFramesUntilACloseInTheThirdFrame) {
    GameHarness harness;
    FrameScript input;
    input.frames = {{}, {}, {RawEvent::close()}};
    CountingClock clock;
    Game game(*harness.render_context, input, clock);
    game.game();

    EXPECT_FALSE(game.running);
    EXPECT_EQ(input.polls, 3);
    EXPECT_EQ(clock.ticks, 3);
    EXPECT_EQ(clock.asked_fps, Game::FRAMES_PER_SECOND);
    EXPECT_EQ(game.context.delta_t, 23);
    ASSERT_TRUE(game.current_floor && game.current_floor->menu);
    const auto menus = game.current_room->sprites->of_class<MainMenu>();
    ASSERT_EQ(menus.size(), 1u);
    EXPECT_EQ(menus.front()->initial_ticks, MainMenu::_INITIAL_TICKS - 3) << "one update per frame";
    // The menu's picture covers the window: nothing shows the fill colour.
    const Picture& screen = harness.render_context->screen;
    EXPECT_NE(screen.pixel(5, 5), (Color{200, 200, 100, 255}));
}

// A browser runs the same frames one call at a time, once per display
// frame: each step is one poll, one update and drawing, one tick, and the
// clock's frame length is what the next step's update sees.
TEST(GameRun, EachStepIsOneWholeFrameAndACloseEndsTheRunAfterIt) {
    GameHarness harness;
    FrameScript input;
    input.frames = {{}, {RawEvent::close()}};
    CountingClock clock;
    Game game(*harness.render_context, input, clock);
    game.load();
    const auto menus = game.current_room->sprites->of_class<MainMenu>();
    ASSERT_EQ(menus.size(), 1u);

    EXPECT_EQ(game.context.delta_t, 0) << "the first frame runs with no time gone";
    game.step();
    EXPECT_TRUE(game.running);
    EXPECT_EQ(game.context.delta_t, 23);
    EXPECT_EQ(menus.front()->initial_ticks, MainMenu::_INITIAL_TICKS - 1);
    EXPECT_NE(harness.render_context->screen.pixel(5, 5), (Color{200, 200, 100, 255}));

    game.step();
    EXPECT_FALSE(game.running);
    EXPECT_EQ(input.polls, 2);
    EXPECT_EQ(clock.ticks, 2) << "the closing frame still ticks";
}

}  // namespace
