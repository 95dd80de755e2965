// What a frame must draw again in a room of many sprites: the cost of
// comparing the frame's stamps with the last frame's, when one sprite moved.
#include <benchmark/benchmark.h>

#include <vector>

#include "stamps.hpp"

namespace {

void BM_AreasToRedraw(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Picture stone = Picture::blank(20, 20);
    const Picture walker = Picture::blank(20, 30);
    std::vector<Stamp> before;
    for (int i = 0; i < count; ++i) before.push_back({stone, {(i * 7) % 1900, (i * 13) % 1060, 20, 20}});
    before.push_back({walker, {100, 100, 20, 30}});
    std::vector<Stamp> now = before;
    now.back().at.x += 3;
    for (auto _ : state) benchmark::DoNotOptimize(areas_to_redraw(before, now, {0, 0, 1920, 1080}));
}
BENCHMARK(BM_AreasToRedraw)->Arg(100)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
