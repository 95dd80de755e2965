#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "harness/game_harness.hpp"
#include "base/sprite.hpp"
#include "platform/media.hpp"
#include "sprites/sidebar.hpp"

namespace {

// One whole frame (update and draw, without presenting) of the first room of
// the game, at the given window size.
void BM_Frame(benchmark::State& state) {
    GameHarness harness(GameHarness::default_resource_root(),
                        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    harness.load();
    harness.enter_floor("00");
    harness.step();
    for (auto _ : state) {
        harness.step();
    }
}
BENCHMARK(BM_Frame)->Args({800, 450})->Args({1920, 1080})->Args({3840, 2160})->Unit(benchmark::kMillisecond);

// The sidebar rebuilds its picture in every frame: a copy of the background,
// hearts and icons scaled in advance, and five freshly rendered numbers.
void BM_SideBarRender(benchmark::State& state) {
    GameHarness harness(GameHarness::default_resource_root(),
                        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    harness.load();
    SideBar sidebar;
    const SideBarCounters counters{5, 1, 0, 2, 3, 12};
    for (auto _ : state) {
        sidebar.render(counters);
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
