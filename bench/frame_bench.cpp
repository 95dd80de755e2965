#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "harness/game_harness.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/player.hpp"
#include "sprites/sidebar.hpp"

namespace {

// One whole frame (update, draw and the idle work, without presenting) of
// the first room of the game, at the given window size, while the player
// walks to and fro along the room: every frame moves a sprite and draws
// again where it was and where it is.
void BM_Frame(benchmark::State& state) {
    GameHarness harness(GameHarness::default_resource_root(),
                        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    harness.load();
    harness.enter_floor("00");
    harness.hold({}, 120);
    int frame = 0;
    for (auto _ : state) {
        // A second right, a second left: the player stays in the room.
        harness.step({}, {(frame++ / 60) % 2 == 0 ? KeyboardKey::Right : KeyboardKey::Left});
    }
    state.counters["sprites"] = static_cast<double>(harness.sprites().size());
}
BENCHMARK(BM_Frame)->Args({800, 450})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// A frame of a room crowded with sabers (range(2) of them; a room holds at
// most 2000 sprites), each hunting the player: what each enemy's queries of
// the room's list cost, at the given window size.
void BM_CrowdedFrame(benchmark::State& state) {
    GameHarness harness(GameHarness::default_resource_root(),
                        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    harness.load();
    harness.enter_floor("00");
    // The player outlives the crowd, which would otherwise end the run at once.
    const auto player = harness.sprites().of_class<Player>().front();
    player->lifes = player->max_lifes = 1'000'000'000;
    for (int i = 0; i < state.range(2); ++i) {
        auto saber = std::make_shared<EnemySaber>();
        saber->position = Position(1 + i % 11, 1 + (i / 11) % 7);
        harness.sprites().append(saber);
    }
    harness.hold({}, 60);
    for (auto _ : state) harness.step();
    state.counters["sprites"] = static_cast<double>(harness.sprites().size());
}
BENCHMARK(BM_CrowdedFrame)
    ->Args({800, 450, 100})
    ->Args({800, 450, 500})
    ->Args({800, 450, 2000})
    ->Args({1920, 1080, 2000})
    ->Args({3840, 2160, 500})
    ->Unit(benchmark::kMillisecond);

// The sidebar drawn anew for counters that change in every frame (a heart
// lost and won back, a bomb laid and picked up): the copy of its strip, the
// hearts and icons scaled in advance, and the numbers rendered.
void BM_SideBarRender(benchmark::State& state) {
    GameHarness harness(GameHarness::default_resource_root(),
                        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    harness.load();
    SideBar sidebar;
    int frame = 0;
    for (auto _ : state) {
        const int odd = frame++ % 2;
        sidebar.render(SideBarCounters{5 - odd, 1, 0, 2, 3 + odd, 12});
        benchmark::DoNotOptimize(sidebar.image());
    }
}
BENCHMARK(BM_SideBarRender)->Args({800, 450})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMicrosecond);

// A frame that follows the window from 800 x 450 to a bigger size and back,
// so that the bigger size is never one of the smaller sizes kept for the way
// back: every picture the room draws is scaled anew at it.
void BM_Resize(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    GameHarness harness;
    harness.load();
    harness.enter_floor("00");
    harness.step();
    bool big = false;
    for (auto _ : state) {
        big = !big;
        harness.user_resizes(big ? width : 800, big ? height : 450);
    }
}
BENCHMARK(BM_Resize)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// A window whose picture of each size is made once and kept: what SDL pays
// to make the window's picture anew at a resize is left out, so only the
// game's own work in a resizing frame is timed.
class KeptPicturesWindow : public FakeWindow {
public:
    Picture picture() override {
        Picture& kept = pictures_[size];
        if (!kept) kept = Picture::blank(size.first, size.second);
        return kept.borrowed();
    }

private:
    std::map<std::pair<int, int>, Picture> pictures_;
};

// The way back: the game's own work in a frame that shrinks the window from
// a bigger size to 800 x 450, whose pictures are kept from before. Only the
// shrinking frame is timed.
void BM_ResizeBack(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    GameHarness harness(GameHarness::default_resource_root(), {800, 450}, std::make_unique<KeptPicturesWindow>());
    harness.load();
    harness.enter_floor("00");
    harness.step();
    for (auto _ : state) {
        state.PauseTiming();
        harness.user_resizes(width, height);
        state.ResumeTiming();
        harness.user_resizes(800, 450);
    }
}
BENCHMARK(BM_ResizeBack)->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Media media;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Sprite::release_class_pictures();
    return 0;
}
