/*
 * Tests the three kinds of enemy, from their starting values through movement and attacks to their
 * pictures and the loss of the game. Most tests build an Arena, place sprites in it and then
 * either update one enemy directly, so that nothing else advances, or call frame to walk the whole
 * room. Time is what the test writes into delta_t, and steps of 400 ms let an enemy decide again
 * at each update. Several tests seed Random before building the arena to make chance repeatable.
 * The killing-blow test alone runs the full game through the harness.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "base/context.hpp"
#include "base/room.hpp"
#include "harness/game_harness.hpp"
#include "platform/random.hpp"
#include "base/res.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy_archer.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/enemy_shielder.hpp"
#include "sprites/player.hpp"
#include "sprites/stone.hpp"

namespace {

// A room without the game around it: the test places the sprites and runs
// the frame's live walk itself.
struct Arena {
    Context context;
    std::shared_ptr<Player> player;

    // The player is appended first, so frame updates it before the enemies added later.
    explicit Arena(Position player_at) {
        res::set_root(GameHarness::default_resource_root());
        player = std::make_shared<Player>();
        player->position = player_at;
        context.sprites->append(player);
    }

    template <class T>
    std::shared_ptr<T> add(Position at, Facing facing = Facing::FACING_UP) {
        auto enemy = std::make_shared<T>();
        enemy->position = at;
        enemy->facing = facing;
        context.sprites->append(enemy);
        return enemy;
    }
    void stone(int x, int y) { context.sprites->append(std::make_shared<Stone>(x, y)); }

    // One frame's walk over the room, as the game runs it.
    void frame(int delta_t) {
        context.delta_t = delta_t;
        // The size and the list are read again on each step, so a sprite appended during the walk
        // still gets its update in this frame.
        for (std::size_t i = 0; i < context.sprites->size(); ++i) (*context.sprites)[i]->update(context);
    }
};

// True for tiles in the same row or column exactly this far apart: (8, 3) and (8, 6) at 3 pass, a
// diagonal does not. Tiles in between are not looked at.
bool in_line_at(const Position& a, const Position& b, int distance) {
    return (a.x() == b.x() && std::abs(a.y() - b.y()) == distance) ||
           (a.y() == b.y() && std::abs(a.x() - b.x()) == distance);
}

}  // namespace

TEST(Enemy, KindsStartWithTheirLivesWeaponsAndDistance) {
    Arena arena({1, 1});
    const auto saber = arena.add<EnemySaber>({3, 3});
    const auto archer = arena.add<EnemyArcher>({4, 3});
    const auto shielder = arena.add<EnemyShielder>({5, 3});
    EXPECT_EQ(saber->lifes, 3);
    EXPECT_EQ(saber->max_lifes, 3);
    ASSERT_EQ(saber->weapon_list.size(), 1u);
    EXPECT_NE(dynamic_cast<Sword*>(saber->selected_weapon), nullptr);
    EXPECT_EQ(saber->target_distance, 0);
    EXPECT_EQ(archer->lifes, 2);
    ASSERT_EQ(archer->weapon_list.size(), 1u);
    EXPECT_NE(dynamic_cast<SpitBow*>(archer->selected_weapon), nullptr);
    // This is the distance the archer tries to keep, not its limit: the tests below have it shoot
    // from 2 to 4 tiles.
    EXPECT_EQ(archer->target_distance, 3);
    EXPECT_EQ(shielder->lifes, 5);
    EXPECT_TRUE(shielder->weapon_list.empty());
    EXPECT_EQ(shielder->selected_weapon, nullptr);
    for (const auto& enemy : {saber->sprite_type(), archer->sprite_type(), shielder->sprite_type()}) {
        EXPECT_EQ(enemy, SpriteType::ENEMY);
    }
    EXPECT_EQ(saber->z_index, 1);
    EXPECT_EQ(saber->facing, Facing::FACING_UP);
}

TEST(Enemy, SaberBesideThePlayerTurnsForFreeThenStrikes) {
    Arena arena({6, 4});
    const auto saber = arena.add<EnemySaber>({5, 4}, Facing::FACING_UP);

    // The player on (6, 4) blocks the step to the right, so the saber keeps its tile and only its
    // facing changes.
    saber->update(arena.context);
    EXPECT_EQ(saber->facing, Facing::FACING_RIGHT);
    EXPECT_EQ(*saber->position, Position(5, 4));
    EXPECT_LE(saber->move_cooldown_current, 0) << "turning through the blocked step costs nothing";
    EXPECT_EQ(arena.player->lifes, 8);

    // No time has passed since the turn, which left no cooldown, so this update can strike at
    // once. The blow takes 8 lives to 6 and starts both the attack phase and a 400 ms wait.
    saber->update(arena.context);
    EXPECT_EQ(arena.player->lifes, 6);
    EXPECT_EQ(saber->attack_phase, 1);
    EXPECT_EQ(saber->move_cooldown_current, 400);
}

TEST(Enemy, SaberWalksUpAndStrikesInTheFrameItsCooldownRunsOut) {
    Arena arena({8, 4});
    const auto saber = arena.add<EnemySaber>({5, 4}, Facing::FACING_RIGHT);
    saber->update(arena.context);
    EXPECT_EQ(*saber->position, Position(6, 4));
    saber->update(arena.context);  // 0 ms later: still waiting
    EXPECT_EQ(*saber->position, Position(6, 4));
    // Enough to run out the wait after the first step, and the next step follows in that same
    // update instead of one frame later.
    arena.context.delta_t = 400;
    saber->update(arena.context);
    EXPECT_EQ(*saber->position, Position(7, 4));
    EXPECT_EQ(saber->z_index, 4);
    // The 400 ms are still in delta_t, so this update also uses up the wait after the second step.
    // From (7, 4) the saber already faces the player on (8, 4), and the blow takes 8 lives to 6.
    saber->update(arena.context);
    EXPECT_EQ(arena.player->lifes, 6);
}

// The archer in line with the player: what it does first, by distance and facing.
TEST(Enemy, ArcherShootsWithinReachAndOtherwiseBacksOffToThree) {
    struct Case {
        Position archer;
        Facing facing;
        bool shoots_at_once;
    };
    const std::vector<Case> cases{
        {{3, 4}, Facing::FACING_RIGHT, true},   // 3 tiles, facing the player
        {{4, 4}, Facing::FACING_RIGHT, true},   // 2 tiles: within the reach of 4
        {{2, 4}, Facing::FACING_RIGHT, true},   // 4 tiles
        {{3, 4}, Facing::FACING_LEFT, false},   // 3 tiles, facing away: turns first
        {{4, 4}, Facing::FACING_LEFT, false},   // 2 tiles, facing away: steps back first
        {{1, 4}, Facing::FACING_RIGHT, false},  // 5 tiles: out of reach
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "archer at " << c.archer.x());
        // Seeded inside the loop, so each case sees the same random sequence and adding or moving
        // a row does not disturb the others.
        Random::seed(1);
        Arena arena({6, 4});
        const auto archer = arena.add<EnemyArcher>(c.archer, c.facing);
        archer->update(arena.context);
        // Phase 1 is entered in the update that begins the shot, so after a single update it
        // separates shooting from turning or stepping.
        EXPECT_EQ(archer->attack_phase == 1, c.shoots_at_once);

        // Left to itself it ends three tiles away in line, facing the player,
        // and spits from there.
        for (int i = 0; i < 20 && archer->attack_phase == 0; ++i) {
            // Each pass lets the cooldown run out. The limit of 20 turns a stuck archer into a
            // failed assert instead of an endless loop, and cases that shot at once skip the loop.
            arena.context.delta_t = 400;
            archer->update(arena.context);
        }
        ASSERT_GT(archer->attack_phase, 0);
        // Distances 2 and 4 must pass too, because an archer that shoots at once never leaves its
        // tile: x = 4 is 2 away and x = 2 is 4 away.
        const int away = std::abs(archer->position->x() - 6);
        EXPECT_TRUE(archer->position->y() == 4 && away >= 2 && away <= 4);
        EXPECT_EQ(archer->facing, Facing::FACING_RIGHT);
    }
}

TEST(Enemy, ArcherFacingAwayStepsBackTurnsOnTheSpotThenShoots) {
    Arena arena({6, 4});
    // Two tiles from the player and looking away, so the step back to the wanted three lies
    // straight ahead of it.
    const auto archer = arena.add<EnemyArcher>({4, 4}, Facing::FACING_LEFT);
    archer->update(arena.context);
    EXPECT_EQ(*archer->position, Position(3, 4));
    EXPECT_TRUE(archer->moving);

    // The wait after the step ends here. At x = 3 the distance is 6 - 3 = 3, so the archer has no
    // need to move and only turns.
    arena.context.delta_t = 400;
    archer->update(arena.context);
    EXPECT_EQ(*archer->position, Position(3, 4));
    EXPECT_EQ(archer->facing, Facing::FACING_RIGHT);
    EXPECT_EQ(archer->move_cooldown_current, 400) << "a turn on the spot costs a full cooldown";
    EXPECT_FALSE(archer->moving);

    // 399 of the 400 ms leave one to go and no shot may start; the single millisecond after that
    // brings the cooldown to exactly 0, which is enough.
    arena.context.delta_t = 399;
    archer->update(arena.context);
    EXPECT_EQ(archer->attack_phase, 0);
    arena.context.delta_t = 1;
    archer->update(arena.context);
    EXPECT_EQ(archer->attack_phase, 1);
}

TEST(Enemy, ArcherApproachingFromAfarStopsInLineAndShoots) {
    // The route can vary with the seed, so the final position is required to hold for thirty of
    // them.
    for (unsigned seed = 0; seed < 30; ++seed) {
        Random::seed(seed);
        Arena arena({8, 6});
        // Both stones lie off the player's column 8 and row 6, so they can alter the route but not
        // block the final line of fire.
        arena.stone(5, 5);
        arena.stone(9, 3);
        const auto archer = arena.add<EnemyArcher>({1, 1}, Facing::FACING_DOWN);
        int frames = 0;
        // The counter rises only while no shot has begun. Giving up leaves it at 101, which the
        // assert after the loop catches.
        while (archer->attack_phase == 0 && frames++ < 100) {
            arena.context.delta_t = 400;
            archer->update(arena.context);
        }
        ASSERT_LT(frames, 100) << "seed " << seed;
        const Position at = *archer->position;
        // Four tiles are accepted beside the wanted three, because the archer shoots as soon as it
        // is in line and within reach.
        EXPECT_TRUE(in_line_at(at, {8, 6}, 3) || in_line_at(at, {8, 6}, 4)) << "seed " << seed;
    }
}

TEST(Enemy, ShielderClosesInButNeverHurts) {
    Random::seed(4);
    Arena arena({6, 4});
    const auto shielder = arena.add<EnemyShielder>({2, 2});
    // 200 frames of 50 ms make 10 seconds. The tiles are 4 + 2 = 6 steps apart, so five steps
    // bring the shielder next to the player.
    for (int i = 0; i < 200; ++i) arena.frame(50);
    EXPECT_EQ(arena.player->lifes, 8);
    const Position at = *shielder->position;
    EXPECT_TRUE(in_line_at(at, {6, 4}, 1)) << "ends next to the player";
}

// A walled-in enemy with no way to the player: a tenth of its decisions are
// steps ahead (here refused, so free), a fifth random turns, the rest pauses.
TEST(Enemy, WanderingSplitsIntoStepsTurnsAndPauses) {
    Random::seed(2024);
    Arena arena({10, 6});
    // The stones fill all four neighbours of (5, 3), so each step is refused and the position
    // check in the loop must hold throughout.
    for (const auto& [x, y] : {std::pair{4, 3}, {6, 3}, {5, 2}, {5, 4}}) arena.stone(x, y);
    const auto saber = arena.add<EnemySaber>({5, 3});
    // Large enough for the tolerances below: at 6000 draws the standard deviation is about 0.004
    // for a share of 10 % and 0.005 for 15 %, and 0.015 is about three times that or more.
    constexpr int DECISIONS = 6000;
    int free_steps = 0;
    int facing_changes = 0;
    std::map<Facing, int> turned_to;
    // One full cooldown per update, so each update is exactly one decision.
    arena.context.delta_t = 400;
    for (int i = 0; i < DECISIONS; ++i) {
        const Facing before = saber->facing;
        saber->update(arena.context);
        EXPECT_EQ(*saber->position, Position(5, 3));
        // A refused step leaves no cooldown, while a turn or a pause does. This is tested first,
        // so such a step is never counted as a turn; a pause or a turn to the old facing falls
        // through both branches.
        if (saber->move_cooldown_current <= 0) {
            ++free_steps;
        } else if (saber->facing != before) {
            ++facing_changes;
            ++turned_to[saber->facing];
        }
    }
    // A random turn keeps the old facing one time in four, so three quarters
    // of the 20 % show as a change.
    EXPECT_NEAR(free_steps / double(DECISIONS), 0.10, 0.015);
    EXPECT_NEAR(facing_changes / double(DECISIONS), 0.15, 0.015);
    // About 900 changes are expected, 225 for each facing, and the floor is 6000 / 40 = 150. A
    // facing that never came up reads as 0 from the map and fails.
    for (Facing facing : ALL_FACINGS) EXPECT_GT(turned_to[facing], DECISIONS / 40) << facing_number(facing);
}

TEST(Enemy, ADoorCentreCanBeTheArchersPost) {
    Random::seed(5);
    Arena arena({6, 3});
    // The door's centre is (6, 0), exactly three tiles above the player on (6, 3).
    arena.context.sprites->append(std::make_shared<Door>("TOP", "elsewhere"));
    // These stones take the other three tiles that lie three away in line with the player, which
    // leaves the door's centre as the one post at the wanted distance.
    for (const auto& [x, y] : {std::pair{3, 3}, {9, 3}, {6, 6}}) arena.stone(x, y);
    const auto archer = arena.add<EnemyArcher>({2, 1}, Facing::FACING_DOWN);
    for (int i = 0; i < 40 && archer->attack_phase == 0; ++i) {
        arena.context.delta_t = 400;
        archer->update(arena.context);
        // The archer may stand in the opening but must not walk on through it to row -1.
        ASSERT_TRUE(archer->position->y() >= 0);
    }
    EXPECT_EQ(*archer->position, Position(6, 0));
    EXPECT_EQ(archer->facing, Facing::FACING_DOWN);
    EXPECT_GT(archer->attack_phase, 0);
}

TEST(Enemy, FramesFollowFacingPhaseAndAnimation) {
    Arena arena({1, 1});
    const auto saber = arena.add<EnemySaber>({3, 3});
    const auto archer = arena.add<EnemyArcher>({4, 3});
    const auto shielder = arena.add<EnemyShielder>({5, 3});
    const int tile = Sprite::tile_size;
    struct Case {
        std::shared_ptr<Enemy> enemy;
        SpriteClass& cls;
        Facing facing;
        int phase;
        int animation_i;
        std::string sheet;
        std::size_t frame;
        int width;
    };
    // In phase 0 the walk sheet is used and animation_i picks the frame. In a later phase the
    // attack sheet takes over and animation_i no longer matters: the saber shows frame phase - 1,
    // the archer frame 0 in both phases tried. Sideways attack frames are one and a half tiles
    // wide.
    const std::vector<Case> cases{
        {saber, EnemySaber::sprite_class(), Facing::FACING_DOWN, 0, 2, "walk/down", 2, tile},
        {saber, EnemySaber::sprite_class(), Facing::FACING_LEFT, 1, 3, "attack/left", 0, tile * 3 / 2},
        {saber, EnemySaber::sprite_class(), Facing::FACING_LEFT, 2, 3, "attack/left", 1, tile * 3 / 2},
        {saber, EnemySaber::sprite_class(), Facing::FACING_UP, 2, 0, "attack/up", 1, tile},
        {archer, EnemyArcher::sprite_class(), Facing::FACING_RIGHT, 0, 1, "walk/right", 1, tile},
        {archer, EnemyArcher::sprite_class(), Facing::FACING_RIGHT, 2, 1, "attack/right", 0, tile * 3 / 2},
        {archer, EnemyArcher::sprite_class(), Facing::FACING_DOWN, 1, 0, "attack/down", 0, tile},
        {shielder, EnemyShielder::sprite_class(), Facing::FACING_LEFT, 0, 3, "walk/left", 3, tile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        c.enemy->facing = c.facing;
        c.enemy->attack_phase = c.phase;
        c.enemy->animation_i = c.animation_i;
        const Picture shown = c.enemy->image();
        EXPECT_TRUE(shown.is(c.cls.frames(c.sheet).at(c.frame)));
        EXPECT_EQ(shown.width(), c.width);
        EXPECT_EQ(shown.height(), tile * 3 / 2);
    }
    EXPECT_EQ(EnemyArcher::sprite_class().frames("walk/up").size(), 2u);
    EXPECT_EQ(EnemySaber::sprite_class().frames("walk/up").size(), 4u);
}

TEST(Enemy, LeftSwingIsDrawnFurtherLeftForSaberAndArcherOnly) {
    Arena arena({1, 1});
    const auto saber = arena.add<EnemySaber>({5, 5});
    const auto archer = arena.add<EnemyArcher>({5, 5});
    const auto shielder = arena.add<EnemyShielder>({5, 5});
    const int tile = Sprite::tile_size;
    const int plain_x = Sprite::sidebar_width + 5 * tile;
    // Two quarters of a tile, each rounded on its own: at 50 pixels 25 / 2 = 12 and 53 / 4 = 13,
    // together 25. That equals the extra width of the 75-pixel attack picture, so its right edge
    // stays on the tile's edge.
    const int shift = (tile / 2) / 2 + (tile + 3) / 4;
    for (const auto& [enemy, expected_x] : std::vector<std::pair<std::shared_ptr<Enemy>, int>>{
             {saber, plain_x - shift}, {archer, plain_x - shift}, {shielder, plain_x}}) {
        enemy->facing = Facing::FACING_LEFT;
        enemy->attack_phase = 1;
        EXPECT_EQ(enemy->rect()->x, expected_x);
        // The phase is still 1, so this shows that facing decides the shift: a swing to the right
        // starts at the tile's own left edge.
        enemy->facing = Facing::FACING_RIGHT;
        EXPECT_EQ(enemy->rect()->x, plain_x);
    }
}

TEST(Enemy, RoomLinesMakeEachKindAndRefuseUnknownOnes) {
    res::set_root(GameHarness::default_resource_root());
    const auto saber = Room::parse({"ENEMY", "SABER", "3", "3"});
    ASSERT_NE(std::dynamic_pointer_cast<EnemySaber>(saber), nullptr);
    EXPECT_EQ(*saber->position, Position(3, 3));
    EXPECT_NE(std::dynamic_pointer_cast<EnemyArcher>(Room::parse({"ENEMY", "ARCHER", "9", "2"})), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<EnemyShielder>(Room::parse({"ENEMY", "SHIELDER", "10", "6"})), nullptr);
    EXPECT_ANY_THROW(Room::parse({"ENEMY", "BOW", "3", "3"}));
    // The kind is valid here, and the line is refused for its place: column 13 is one past the
    // last column, 12.
    EXPECT_ANY_THROW(Room::parse({"ENEMY", "SABER", "13", "3"}));
}

// The whole loss path: a saber's blow kills the player in the middle of the
// walk; the sprites after the saber wait, and the menu follows.
TEST(Enemy, ASabersKillingBlowLosesTheGame) {
    GameHarness harness;
    harness.load();
    auto room = std::make_unique<Room>(std::nullopt, "arena");
    // The loss rebuilds the floors; the arena's sprites outlive its room while held.
    const std::shared_ptr<Sprites> arena = room->sprites;
    auto player = std::make_shared<Player>();
    player->position = Position(6, 4);
    // Exactly what one blow of the saber takes, so its first strike is fatal.
    player->lifes = 2;
    auto saber = std::make_shared<EnemySaber>();
    saber->position = Position(5, 4);
    // Already turned to the player, so the saber strikes in its first update and does not spend
    // one on turning.
    saber->facing = Facing::FACING_RIGHT;
    auto bystander = std::make_shared<EnemyShielder>();
    bystander->position = Position(2, 2);
    // The order is what the test relies on: the saber comes after the player and before the
    // bystander, whose unchanged position then shows where the walk ended.
    for (const SpritePtr& sprite : std::vector<SpritePtr>{player, saber, bystander}) room->sprites->append(sprite);
    // The move leaves room empty, so the later checks go through arena and the shared pointers
    // made above.
    harness.game().floors.push_back(std::make_unique<Floor>("arena_floor", std::move(room)));
    harness.enter_floor("arena_floor");
    LivingObject::_DROP_HEART_CHANCE = 0;

    harness.step();
    EXPECT_FALSE(arena->contains(*player));
    EXPECT_EQ(*bystander->position, Position(2, 2)) << "the walk stopped at the saber";
    // The current floor changes within this step, while the context keeps the arena's sprites
    // until the next one. The menu room is therefore checked only after a second step.
    EXPECT_TRUE(harness.game().current_floor->menu);
    EXPECT_EQ(harness.context().sprites, arena) << "this frame still shows the room";
    EXPECT_EQ(LivingObject::_DROP_HEART_CHANCE, 0) << "the difficulty outlives the reload";
    harness.step();
    EXPECT_EQ(harness.game().current_room->name, "main_menu");
}

TEST(EnemyArcher, SpitHitsAnEnemyStandingInItsWayInsteadOfThePlayer) {
    Random::seed(7);
    Arena arena({6, 4});
    arena.add<EnemyArcher>({3, 4}, Facing::FACING_RIGHT);
    // Stands between the archer on (3, 4) and the player on (6, 4), with its back to the archer.
    const auto shielder = arena.add<EnemyShielder>({5, 4}, Facing::FACING_RIGHT);
    // Whole frames are run instead of the archer's update alone, so that what the attack adds to
    // the room moves as well.
    for (int frame = 0; frame < 10; ++frame) arena.frame(16);
    EXPECT_EQ(shielder->lifes, shielder->max_lifes - 1);
    EXPECT_EQ(arena.player->lifes, arena.player->max_lifes);
}
