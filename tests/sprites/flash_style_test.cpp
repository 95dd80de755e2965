// The flashes a player sensitive to flashing light would meet at their
// worst: blows landing four times a second, hearts picked up between them
// and bombs going off four times a second on one tile, each area watched over the very
// pixels that flash (tests/harness/flash_meter.hpp).
#include "sprites/flash_style.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "harness/flash_meter.hpp"
#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "sprites/bomb.hpp"
#include "sprites/enemy.hpp"
#include "sprites/explosion.hpp"
#include "sprites/player.hpp"

namespace {

struct Watched {
    int player;
    int blast;
    double player_range;
    double blast_range;
};

class FlashStorm {
public:
    explicit FlashStorm(bool calm) {
        FlashStyle::_CALM = calm;
        Random::seed(7);
        harness.load();
        harness.enter_floor("00");
        harness.step();
        for (const auto& enemy : harness.sprites().of_class<Enemy>()) harness.sprites().remove(*enemy);
        player = harness.sprites().of_class<Player>().front();
        player->lifes = player->max_lifes = 1000;
        harness.hold({}, 5);
    }
    ~FlashStorm() { FlashStyle::_CALM = false; }
    FlashStorm(const FlashStorm&) = delete;
    FlashStorm& operator=(const FlashStorm&) = delete;

    // The screen pixels a picture drawn at `at` covers (not its clear ones).
    std::vector<std::pair<int, int>> covered(const Picture& picture, Rect at) const {
        std::vector<std::pair<int, int>> pixels;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                if (picture.pixel(x, y).a > 0) pixels.push_back({at.x + x, at.y + y});
            }
        }
        return pixels;
    }

    Watched play() {
        const Position at = *player->position;
        // Two tiles to the right: the blasts reach one tile, not the player.
        const Position blast_at(at.x() + 2, at.y());
        flash::Meter on_player(covered(player->image(), *player->rect()));
        const Explosion first(blast_at);
        flash::Meter on_blast(covered(first.image(), *first.rect()));
        constexpr int FRAME = 16;
        long long time = 0;
        for (int frame = 0; frame < 200; ++frame, time += FRAME) {
            if (frame < 120 && frame % 16 == 0) player->damage(harness.context(), 1);
            if (frame < 120 && frame % 16 == 8) player->heal(1);
            if (frame < 120 && frame % 15 == 0) {
                auto lit = std::make_shared<DetonatingBomb>(blast_at.x(), blast_at.y());
                lit->cook_time = 0;
                harness.sprites().append(lit);
            }
            harness.step({}, {}, FRAME);
            on_player.watch(harness.render_context->screen, time);
            on_blast.watch(harness.render_context->screen, time);
        }
        return {on_player.most_flashes_in_a_second(), on_blast.most_flashes_in_a_second(), on_player.luminance_range(),
                on_blast.luminance_range()};
    }

    GameHarness harness;
    std::shared_ptr<Player> player;
};

TEST(CalmFlashes, NoAreaFlashesMoreThanThreeTimesASecond) {
    const Watched calm = FlashStorm(true).play();
    EXPECT_LE(calm.player, 3);
    EXPECT_LE(calm.blast, 3);
    // Still seen: a blow and a blast change what the player looks at.
    EXPECT_GT(calm.player_range, 0.01);
    EXPECT_GT(calm.blast_range, 0.01);
}

// The same storm as drawn by default flashes past the guidance, which is
// what the measure must see for the calm one to mean anything.
TEST(CalmFlashes, TheDefaultLookFlashesAsItAlwaysDid) {
    const Watched plain = FlashStorm(false).play();
    EXPECT_GT(plain.player, 3);
    EXPECT_GT(plain.blast, 3);
}

// One blow alone: by default the player flashes red and dark, a strong
// flash; calm, it pales a little, which is no strong flash at all.
TEST(CalmFlashes, ABlowAlonePalesInsteadOfFlashing) {
    for (const bool calm : {false, true}) {
        FlashStorm storm(calm);
        flash::Meter meter(storm.covered(storm.player->image(), *storm.player->rect()));
        storm.player->damage(storm.harness.context(), 1);
        for (long long time = 0; time < 1000; time += 16) {
            storm.harness.step({}, {}, 16);
            meter.watch(storm.harness.render_context->screen, time);
        }
        EXPECT_EQ(meter.most_flashes_in_a_second(), calm ? 0 : 1) << (calm ? "calm" : "default");
        EXPECT_GT(meter.luminance_range(), 0.02) << "the blow is seen";
    }
}

class CalmOnsets : public ::testing::TestWithParam<int> {};

// However bright a creature is, its calm tint comes on no more than three
// times in any second, for blows landing at any pace: each flash holds
// CALM_FLASH and a blow while it shows stretches it instead of starting one.
TEST_P(CalmOnsets, ATintComesOnAtMostThreeTimesASecond) {
    FlashStorm storm(true);
    const int every = GetParam();
    std::vector<long long> onsets;
    bool shown = false;
    for (long long time = 0; time < 3000; time += 16) {
        if (time % every < 16) storm.player->damage(storm.harness.context(), 1);
        if ((time + every / 2) % every < 16) storm.player->heal(1);
        storm.harness.step({}, {}, 16);
        const bool tinted = storm.player->damage_current > 0 || storm.player->heal_current > 0;
        if (tinted && !shown) onsets.push_back(time);
        shown = tinted;
    }
    for (std::size_t i = 3; i < onsets.size(); ++i) {
        EXPECT_GE(onsets[i] - onsets[i - 3], 1000) << "every " << every << " ms: four onsets from " << onsets[i - 3];
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, CalmOnsets, ::testing::Values(48, 112, 208, 256, 320, 416, 640));

}  // namespace
