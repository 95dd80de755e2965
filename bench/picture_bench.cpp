// Loading a sprite sheet: the decode and the bleeding of colour into its
// transparent edge. The arrows' sheet (2000 x 500, mostly transparent) is the
// largest; a shot whose sheet was not ready pays this in its frame.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/game_harness.hpp"
#include "platform/picture.hpp"

namespace {

void BM_LoadSheet(benchmark::State& state) {
    GameHarness harness;
    const std::string path = GameHarness::default_resource_root() + "/img/weapon/arrow/arrows.png";
    for (auto _ : state) benchmark::DoNotOptimize(Picture::load(path));
}
BENCHMARK(BM_LoadSheet)->Unit(benchmark::kMillisecond);

// The decode alone, for the share of the load that is not the bleeding.
void BM_DecodeSheet(benchmark::State& state) {
    GameHarness harness;
    const std::string path = GameHarness::default_resource_root() + "/img/weapon/arrow/arrows.png";
    for (auto _ : state) Picture::check_decodes(path);
}
BENCHMARK(BM_DecodeSheet)->Unit(benchmark::kMillisecond);

}  // namespace
