#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "base/sprite.hpp"
#include "harness/game_harness.hpp"

// The game's window on a desktop that has its own say: fullscreen keys, and
// the echoes a window manager sends of every size the game sets.
namespace {

using Size = std::pair<int, int>;

class WindowScene : public ::testing::Test {
protected:
    WindowScene() { start(); }

    // A fresh game in a fresh 800 x 450 window on a 1920 x 1200 desktop.
    void start() {
        harness.reset();
        auto window = std::make_unique<FakeWindow>(Size{1920, 1200});
        fake = window.get();
        harness =
            std::make_unique<GameHarness>(GameHarness::default_resource_root(), Size{800, 450}, std::move(window));
        harness->load();
        harness->step();
    }

    RenderContext& rc() { return *harness->render_context; }

    FakeWindow* fake = nullptr;
    std::unique_ptr<GameHarness> harness;
};

TEST_F(WindowScene, FullscreenTwiceEndsWhereItBegan) {
    const auto menu_room = harness->game().current_room;
    const Size start_window = fake->size;
    const std::size_t asked = fake->requests.size();

    // F11: the whole 16:10 desktop, a 16:9 picture between bars above and below.
    harness->step({RawEvent::toggle_fullscreen()});
    EXPECT_TRUE(rc().fullscreen());
    EXPECT_TRUE(harness->context().input_events.empty());
    // The window manager reports the new size; nothing is asked of a fullscreen window.
    harness->step({RawEvent::resized(1920, 1200)});
    EXPECT_EQ(rc().window_size, (Size{1920, 1200}));
    EXPECT_EQ(rc().picture_area, (Rect{0, 60, 1920, 1080}));
    EXPECT_EQ(Sprite::tile_size, 120);
    EXPECT_EQ(Sprite::sidebar_width, 360);
    EXPECT_EQ(fake->requests.size(), asked);
    // The menu is drawn inside the picture, the bars stay black.
    const Picture whole = fake->picture();
    EXPECT_EQ(whole.pixel(960, 59), RenderContext::BAR_COLOR);
    EXPECT_EQ(whole.pixel(960, 1140), RenderContext::BAR_COLOR);
    EXPECT_NE(whole.pixel(960, 600), RenderContext::BAR_COLOR);

    // Alt+Enter, the same key to the game: back to the window as it was.
    harness->step({RawEvent::toggle_fullscreen()});
    EXPECT_TRUE(harness->context().input_events.empty());
    harness->step({RawEvent::resized(start_window.first, start_window.second)});
    EXPECT_FALSE(rc().fullscreen());
    EXPECT_EQ(fake->size, start_window);
    EXPECT_EQ(rc().window_size, start_window);
    EXPECT_EQ(rc().resolution, (Size{800, 450}));
    EXPECT_EQ(rc().picture_area, (Rect{0, 0, 800, 450}));
    EXPECT_EQ(Sprite::tile_size, 50);
    EXPECT_EQ(Sprite::sidebar_width, 150);
    EXPECT_EQ(harness->game().current_room, menu_room);
}

TEST_F(WindowScene, RefusedSizeLeavesThePictureCentredInTheWindow) {
    // A window manager that maximises the window under a panel and keeps it so.
    fake->refuses_sizes = true;
    fake->size = {1920, 1061};
    harness->step({RawEvent::resized(1920, 1061)});
    EXPECT_EQ(rc().picture_area, (Rect{17, 0, 1886, 1061}));
    EXPECT_EQ(Sprite::tile_size, 117);
    // It repeats its size after refusing ours: still the same picture.
    harness->step({RawEvent::resized(1920, 1061)});
    EXPECT_EQ(rc().picture_area, (Rect{17, 0, 1886, 1061}));
    const Picture whole = fake->picture();
    EXPECT_EQ(whole.pixel(16, 500), RenderContext::BAR_COLOR);
    EXPECT_EQ(whole.pixel(1903, 500), RenderContext::BAR_COLOR);
    EXPECT_NE(whole.pixel(17 + 943, 500), RenderContext::BAR_COLOR);
}

// The window manager's echo of each size the game set, delivered a few
// frames late among the user's sizes.
struct Echoes {
    std::vector<std::pair<int, Size>> due;  // (frame due, size)
    std::size_t answered = 0;

    void schedule(const FakeWindow& fake, int frame, int delay) {
        for (; answered < fake.requests.size(); ++answered) due.push_back({frame + delay, fake.requests[answered]});
    }
    std::vector<RawEvent> take(int frame) {
        std::vector<RawEvent> events;
        for (auto it = due.begin(); it != due.end();) {
            if (it->first > frame) {
                ++it;
                continue;
            }
            events.push_back(RawEvent::resized(it->second.first, it->second.second));
            it = due.erase(it);
        }
        return events;
    }
};

// A fast drag of the window's edge: the user's sizes come a few milliseconds
// apart, and the window manager's echo of each size the game set comes a
// frame or two late, after the user's next size. Whatever the timing, the
// window ends at the 16:9 fit of the user's last size.
TEST_F(WindowScene, QuickResizesEndAtTheFitOfTheLastOne) {
    std::mt19937 random(12);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int burst = 0; burst < 12; ++burst) {
        Echoes echoes;
        echoes.answered = fake->requests.size();
        Size last{0, 0};
        int still = 0;
        // A game that keeps asking never lets the window rest: it fails within the frames.
        for (int frame = 0, wish = 0;
             (wish < 5 || !echoes.due.empty() || still <= RenderContext::REST_FRAMES) && frame < 2000; ++frame) {
            std::vector<RawEvent> events = echoes.take(frame);
            // The user's sizes: none, one or two in this frame.
            for (int n = wish < 5 ? between(0, 2) : 0; n > 0 && wish < 5; --n, ++wish) {
                last = {between(300, 2400), between(200, 1400)};
                fake->size = last;  // the window manager follows the pointer
                events.insert(events.begin() + between(0, static_cast<int>(events.size())),
                              RawEvent::resized(last.first, last.second));
            }
            still = events.empty() ? still + 1 : 0;
            harness->step(events);
            echoes.schedule(*fake, frame, between(1, 3));
        }
        const Size fit = RenderContext::snap_to_16_9(last);
        EXPECT_EQ(fake->size, fit) << "burst " << burst << " ended at " << last.first << "x" << last.second;
        EXPECT_EQ(rc().resolution, fit) << "burst " << burst;
        EXPECT_EQ(rc().picture_area, (Rect{0, 0, fit.first, fit.second})) << "burst " << burst;
    }
}

// While the user drags, the game asks for nothing: a request in the middle of
// a drag is refused, or lands after the user's next size. The picture
// follows the window between bars meanwhile; once the window is still, one
// request for the fit of where it is.
TEST_F(WindowScene, NothingIsAskedWhileTheUserDrags) {
    const std::size_t asked = fake->requests.size();
    for (int frame = 0; frame < 60; ++frame) {
        fake->size = {900 + 5 * frame, 700 - 2 * frame};
        harness->step({RawEvent::resized(fake->size.first, fake->size.second)});
        ASSERT_EQ(fake->requests.size(), asked) << "frame " << frame;
        EXPECT_EQ(rc().window_size, fake->size);
        EXPECT_EQ(rc().resolution, RenderContext::snap_to_16_9(fake->size));
    }
    const Size last = fake->size;
    harness->settle();
    EXPECT_EQ(fake->requests.size(), asked + 1);
    EXPECT_EQ(fake->size, RenderContext::snap_to_16_9(last));
}

// SDL may report the same user size twice, in one frame or the next, and a
// late report after a newer one: the game asks once for the fit of the size
// the window really has last, and nothing after it.
TEST_F(WindowScene, SizesReportedTwiceOrOutOfOrderAskOnceForTheLastSize) {
    struct Frame {
        std::optional<Size> drag;    // where the user drags the window before the frame
        std::vector<Size> reported;  // the sizes SDL reports in it
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    const std::vector<Case> cases = {
        {"twice in one frame", {{Size{1000, 500}, {{1000, 500}, {1000, 500}}}}},
        {"again in the next frame", {{Size{1000, 500}, {{1000, 500}}}, {std::nullopt, {{1000, 500}}}}},
        {"an older size after the newer one",
         {{Size{1000, 600}, {{1000, 600}}}, {Size{1400, 700}, {{1400, 700}, {1000, 600}}}}},
        {"a size twice and an older one between", {{Size{1200, 700}, {{1200, 700}, {900, 500}, {1200, 700}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start();
        const std::size_t asked = fake->requests.size();
        Size last{0, 0};
        for (const Frame& frame : c.frames) {
            if (frame.drag) fake->size = last = *frame.drag;
            std::vector<RawEvent> events;
            for (const Size& size : frame.reported) events.push_back(RawEvent::resized(size.first, size.second));
            harness->step(events);
        }
        harness->settle();
        const Size fit = RenderContext::snap_to_16_9(last);
        EXPECT_EQ(fake->requests.size() - asked, 1u);
        EXPECT_EQ(fake->requests.back(), fit);
        // The echo of the game's own request changes nothing.
        harness->step({RawEvent::resized(fit.first, fit.second)});
        harness->settle();
        EXPECT_EQ(fake->requests.size() - asked, 1u);
        EXPECT_EQ(fake->size, fit);
        EXPECT_EQ(rc().resolution, fit);
        EXPECT_EQ(Sprite::tile_size, fit.second / 9);
    }
}

// A window manager that refuses every size while the user still holds the
// edge (as openbox does) and says nothing when it is let go: the game asks
// again, and the window ends at its fit. One that refuses for good (a tiling
// manager) is asked a few times, then left alone with the picture between bars.
TEST_F(WindowScene, ARefusedFitIsAskedAgainAFewTimes) {
    fake->refuses_sizes = true;
    fake->size = {1100, 700};
    harness->step({RawEvent::resized(1100, 700)});
    harness->hold({}, 10);  // the user holds still, the edge still held
    const std::size_t refused = fake->requests.size();
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(fake->size, (Size{1100, 700}));
    fake->refuses_sizes = false;  // let go, without a word
    harness->settle();
    EXPECT_EQ(fake->size, RenderContext::snap_to_16_9({1100, 700}));
    EXPECT_EQ(rc().picture_area, (Rect{0, 0, 1100, 618}));

    fake->refuses_sizes = true;
    fake->size = {1300, 1000};
    const std::size_t before = fake->requests.size();
    harness->step({RawEvent::resized(1300, 1000)});
    harness->settle();
    EXPECT_EQ(fake->requests.size() - before, static_cast<std::size_t>(RenderContext::MAX_TRIES));
    EXPECT_EQ(rc().picture_area, (Rect{0, 134, 1300, 731}));
}

// Scripted drags: one user size a frame, and the window manager's echo of
// each size the game set arriving `echo_delay` frames (at least one) after it
// was set, before the user's size of that frame, so
// late echoes of earlier snaps land between the user's later sizes.
struct BurstCase {
    const char* name;
    std::vector<Size> user_sizes;
    int echo_delay;
};

class ResizeBursts : public WindowScene, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(ResizeBursts, WindowEndsAtTheFitOfTheLastRequest) {
    const BurstCase& c = GetParam();
    Echoes echoes;
    echoes.answered = fake->requests.size();
    const int frames = static_cast<int>(c.user_sizes.size()) + RenderContext::REST_FRAMES + 1;
    for (int frame = 0; frame < frames; ++frame) {
        std::vector<RawEvent> events = echoes.take(frame);
        if (frame < static_cast<int>(c.user_sizes.size())) {
            const Size wish = c.user_sizes[static_cast<std::size_t>(frame)];
            fake->size = wish;
            events.push_back(RawEvent::resized(wish.first, wish.second));
        }
        harness->step(events);
        echoes.schedule(*fake, frame, c.echo_delay);
    }
    harness->step(echoes.take(frames));
    harness->settle();
    const Size fit = RenderContext::snap_to_16_9(c.user_sizes.back());
    EXPECT_EQ(fake->size, fit);
    EXPECT_EQ(rc().resolution, fit);
    EXPECT_EQ(rc().picture_area, (Rect{0, 0, fit.first, fit.second}));
    EXPECT_EQ(Sprite::tile_size, fit.second / 9);
}

INSTANTIATE_TEST_SUITE_P(
    Drags, ResizeBursts,
    ::testing::Values(
        // A drag that ended wide and low: the echo of 1171 x 659 came last.
        BurstCase{"WideAndLow", {{1300, 700}, {1171, 659}, {1600, 600}, {1477, 526}}, 2},
        BurstCase{"EchoInTheNextFrame", {{1000, 600}, {1200, 700}, {900, 500}}, 1},
        BurstCase{"EchoTwoFramesLate", {{1000, 600}, {1200, 700}, {900, 500}}, 2},
        BurstCase{"EchoesThreeFramesLate", {{640, 480}, {2000, 1100}, {1024, 768}, {1500, 900}, {700, 394}}, 3},
        // Shrinking back to a size the game set earlier in the drag.
        BurstCase{"BackToAnEarlierSnap", {{1280, 720}, {1600, 900}, {1280, 720}}, 2},
        BurstCase{"OneResize", {{1920, 1080}}, 1}),
    [](const auto& test_case) { return std::string(test_case.param.name); });

// A web page's canvas takes any size the game sets, and the page tells the
// room it has: going back to a room the page had before (a second press of
// fullscreen, a window made large and small again) gives the canvas that
// room's fit again, never the size it had last.
TEST_F(WindowScene, APageGoingBackToAnEarlierSizeGetsItsFitAgain) {
    fake->page_room = Size{800, 544};
    harness->step({RawEvent::resized(800, 544)});
    harness->settle();
    EXPECT_EQ(fake->size, (Size{800, 450}));
    for (const Size& room : {Size{1280, 720}, Size{1920, 1080}, Size{1280, 720}, Size{1025, 576}, Size{800, 544},
                             Size{1025, 576}, Size{800, 544}}) {
        SCOPED_TRACE(testing::Message() << room.first << "x" << room.second);
        fake->page_room = room;
        harness->step({RawEvent::resized(room.first, room.second)});
        harness->settle();
        EXPECT_EQ(fake->size, RenderContext::snap_to_16_9(room));
        EXPECT_EQ(rc().resolution, RenderContext::snap_to_16_9(room));
    }
}

// The screensaver is held off only while a game is played at the window: the
// title screen may sit idle for hours, and a minimised or backgrounded game
// has nobody watching it.
TEST_F(WindowScene, OnlyPlayAtTheWindowKeepsTheScreensaverAway) {
    struct Case {
        const char* name;
        bool playing;
        bool focused;
        bool minimised;
        bool allowed;
    };
    const Case cases[] = {
        {"title screen", false, true, false, true},
        {"title screen, minimised", false, false, true, true},
        {"in play", true, true, false, false},
        {"in play, another window has the keyboard", true, false, false, true},
        {"in play, minimised", true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.playing != !harness->game().current_floor->menu) {
            harness->game().set_floor(c.playing ? "00" : "main_menu");
        }
        fake->focused = c.focused;
        fake->minimised = c.minimised;
        harness->step();
        ASSERT_TRUE(fake->screensaver_allowed.has_value());
        EXPECT_EQ(*fake->screensaver_allowed, c.allowed);
    }
}

}  // namespace
