/*
 * Follows a lone explosion through its states and checks the picture that belongs to each. The
 * helper watch updates it with a fixed delta_t and records what is seen after each update, which
 * the timing test compares with a computed sequence. The other test sets the state by hand, so no
 * time passes there.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/context.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"
#include "sprites/explosion.hpp"

namespace {

struct Observed {
    int state;
    bool smoke;
    bool present;
    bool operator==(const Observed&) const = default;
};

// Updates a lone explosion frame by frame and notes what it shows.
std::vector<Observed> watch(int delta_t, int frames) {
    res::set_root(GameHarness::default_resource_root());
    Context context;
    context.delta_t = delta_t;
    // This pointer keeps the explosion alive after the list has dropped it, so its last state can
    // still be read.
    auto explosion = std::make_shared<Explosion>(Position(4, 4));
    context.sprites->append(explosion);
    const Picture& smoke = Explosion::sprite_class().picture("smoke");
    std::vector<Observed> seen;
    for (int i = 0; i < frames; ++i) {
        explosion->update(context);
        const bool present = context.sprites->contains(*explosion);
        // The picture is asked for only while the explosion is in the list, so smoke reads false
        // once it has left.
        seen.push_back({explosion->animation_state, present && explosion->image().is(smoke), present});
    }
    return seen;
}

}  // namespace

TEST(Explosion, ShowsFiveBlastFramesThenSmokeAndLeavesAtStateTen) {
    // 50 ms frames: the cooldown of 100 reaches exactly 0 after two frames,
    // which is not yet below zero, so each state lasts three frames.
    const auto seen = watch(50, 31);
    for (std::size_t frame = 0; frame < 30; ++frame) {
        // Frames 12 to 14 give state 4, the last blast, and frame 15 gives state 5, the first
        // smoke.
        const int state = static_cast<int>(frame / 3);
        EXPECT_EQ(seen[frame], (Observed{state, state >= 5, true})) << "frame " << frame;
    }
    EXPECT_EQ(seen[30].state, 10);
    EXPECT_FALSE(seen[30].present) << "gone in the update that reaches state 10";
}

TEST(Explosion, BlastFramesAreTheSheetsTilesInOrder) {
    res::set_root(GameHarness::default_resource_root());
    Explosion explosion(Position(0, 0));
    const auto& frames = Explosion::sprite_class().frames("explosion");
    ASSERT_EQ(frames.size(), 5u);
    for (int state = 0; state < 5; ++state) {
        explosion.animation_state = state;
        EXPECT_TRUE(explosion.image().is(frames[static_cast<std::size_t>(state)]));
        EXPECT_EQ(explosion.image().width(), Sprite::tile_size);
    }
    EXPECT_EQ(explosion.rect(), (Rect{Sprite::sidebar_width, 0, Sprite::tile_size, Sprite::tile_size}));
}
