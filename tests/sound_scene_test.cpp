// The sound effects of real scenes, frame by frame, as the harness's channels hear them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/music_manager.hpp"
#include "harness/game_harness.hpp"
#include "main_menu/main_menu.hpp"
#include "sprites/bomb.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/key.hpp"
#include "sprites/player.hpp"
#include "sprites/stone.hpp"
#include "sprites/weapons.hpp"

namespace {

using Heard = std::multiset<std::string>;

class SoundScene : public ::testing::Test {
protected:
    void SetUp() override {
        MusicManager::set_sound(true);
        harness.load();
    }
    void TearDown() override { MusicManager::set_sound(true); }

    // Makes a floor of two rooms current: "hall", where the player stands on
    // `at` facing `facing` among `things`, and "beyond", behind its right wall.
    std::shared_ptr<Player> play_in_hall(Position at, Facing facing, const std::vector<SpritePtr>& things) {
        auto hall = std::make_unique<Room>(std::nullopt, "hall");
        auto beyond = std::make_unique<Room>(std::nullopt, "beyond");
        beyond->sprites->append(std::make_shared<Door>("LEFT", "hall"));
        auto player = std::make_shared<Player>();
        player->position = at;
        player->facing = facing;
        hall->sprites->append(player);
        for (const SpritePtr& thing : things) hall->sprites->append(thing);
        auto floor = std::make_unique<Floor>("00");
        floor->rooms.push_back(std::move(hall));
        floor->rooms.push_back(std::move(beyond));
        harness.game().floors.clear();
        harness.game().current_floor = harness.game().floors.emplace_back(std::move(floor)).get();
        harness.game().set_room("hall");
        return player;
    }

    // What the channels started in one frame, or in the frame just stepped.
    Heard heard_in(int frame) const {
        const auto names = harness.effects.started_in(frame);
        return Heard(names.begin(), names.end());
    }
    Heard heard() const { return heard_in(harness.effects.frame); }
    // The first frame that started the effect, or 0 for none.
    int first_frame_of(const std::string& name) const {
        for (const auto& start : harness.effects.started) {
            if (start.name == name) return start.frame;
        }
        return 0;
    }

    static inline const int STEP = static_cast<int>(Player::_MOVE_COOLDOWN);
    static inline const RawEvent SPACE = RawEvent::key_down(KeyboardKey::Space);

    GameHarness harness;
};

}  // namespace

TEST_F(SoundScene, ASwordKillIsASwingAndAHitThenASwingAndADeath) {
    auto saber = std::make_shared<EnemySaber>();
    saber->position = Position(7, 4);
    saber->move_cooldown_current = 1e9;  // it stands still: only the player's blows are heard
    play_in_hall({6, 4}, Facing::FACING_RIGHT, {saber});
    harness.step();
    EXPECT_TRUE(heard().empty());

    harness.step({SPACE});
    EXPECT_EQ(heard(), (Heard{"sword_swing", "hit"}));
    harness.step({SPACE});  // the swing's cooldown still runs: nothing happens, nothing is heard
    EXPECT_TRUE(heard().empty());
    harness.step({SPACE}, {}, STEP);
    EXPECT_EQ(heard(), (Heard{"sword_swing", "enemy_dies"}));
    EXPECT_TRUE(harness.sprites().of_class<EnemySaber>().empty());

    harness.step({SPACE}, {}, STEP);  // a swing at empty air is heard too
    EXPECT_EQ(heard(), (Heard{"sword_swing"}));
}

TEST_F(SoundScene, ABombIsLaidTicksAndBlastsAStoneAndThePlayer) {
    auto stone = std::make_shared<BreakableStone>(7, 4);
    auto player = play_in_hall({6, 4}, Facing::FACING_RIGHT, {stone});
    player->bomb_count = 1;
    harness.step();

    harness.step({RawEvent::key_down(KeyboardKey::Q)});
    EXPECT_EQ(heard(), (Heard{"bomb_laid"}));
    const int laid = harness.effects.frame;
    // The fuse is heard once, as the bomb's last second begins.
    harness.hold({}, 140);
    const int fuse = first_frame_of("fuse");
    ASSERT_GT(fuse, laid);
    EXPECT_NEAR((fuse - laid) * 16, DetonatingBomb::_COOK_TIME - DetonatingBomb::_FUSE_SOUND_TIME, 16);
    EXPECT_EQ(heard_in(fuse), (Heard{"fuse"}));

    const int blast = first_frame_of("explosion");
    ASSERT_GT(blast, fuse);
    EXPECT_EQ(heard_in(blast), (Heard{"explosion", "stone_breaks", "hurt"}));
    EXPECT_EQ(player->lifes, 8 - DetonatingBomb::_BLAST_DAMAGE);
    EXPECT_TRUE(harness.sprites().of_class<BreakableStone>().empty());
    EXPECT_EQ(harness.effects.started.size(), 5u) << "every effect of the scene is heard once";
}

// Two bombs blasting in one frame, one of them breaking two stones: each effect starts once.
TEST_F(SoundScene, TheSameEffectStartsAtMostOnceAFrame) {
    play_in_hall({1, 1}, Facing::FACING_DOWN,
                 {std::make_shared<DetonatingBomb>(5, 4), std::make_shared<DetonatingBomb>(8, 4),
                  std::make_shared<BreakableStone>(6, 3), std::make_shared<BreakableStone>(6, 5)});
    harness.hold({}, 2, static_cast<int>(DetonatingBomb::_COOK_TIME));
    EXPECT_EQ(heard(), (Heard{"explosion", "stone_breaks"}));
    EXPECT_TRUE(harness.sprites().of_class<BreakableStone>().empty());
}

TEST_F(SoundScene, AKeyUnlocksTheDoorAndThePlayerWalksThrough) {
    auto door = std::make_shared<Door>("RIGHT", "beyond", 1);
    play_in_hall({10, 4}, Facing::FACING_RIGHT, {door, std::make_shared<Key>(11, 4)});
    harness.step();
    EXPECT_TRUE(heard().empty()) << "a door first seen locked is silent";

    harness.hold({KeyboardKey::Right}, 40);
    EXPECT_EQ(harness.game().current_room->name, "beyond");
    const int pickup = first_frame_of("pickup_key");
    ASSERT_GT(pickup, 0);
    // The door looks at the keys right after the player, in the frame of the pickup.
    EXPECT_EQ(heard_in(pickup), (Heard{"pickup_key", "door_unlocks"}));
    const int passed = first_frame_of("door_passed");
    EXPECT_GT(passed, pickup);
    EXPECT_EQ(heard_in(passed), (Heard{"door_passed"}));
    EXPECT_EQ(harness.effects.started.size(), 3u);
}

// Going through a door is heard once, in the frame that asks for the next
// room; a door that stays shut only knocks.
TEST_F(SoundScene, PassingADoorIsHeardOncePerPass) {
    struct Case {
        const char* what;
        std::function<SpritePtr()> door;
        int boss_keys;
        const char* room_after;
        Heard heard;
    };
    const std::vector<Case> cases = {
        {"open door", [] { return std::make_shared<Door>("RIGHT", "beyond"); }, 0, "beyond", {"door_passed"}},
        {"boss door with its key",
         [] { return std::make_shared<Bossdoor>("RIGHT", "beyond", 1); },
         1,
         "beyond",
         {"door_unlocks", "door_passed"}},
        {"locked door", [] { return std::make_shared<Door>("RIGHT", "beyond", 1); }, 0, "hall", {"locked"}},
        {"boss door without its key",
         [] { return std::make_shared<Bossdoor>("RIGHT", "beyond", 1); },
         0,
         "hall",
         {"locked"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.effects.started.clear();
        auto player = play_in_hall({10, 4}, Facing::FACING_RIGHT, {c.door()});
        player->boss_keys = c.boss_keys;
        harness.hold({KeyboardKey::Right}, 40);
        EXPECT_EQ(harness.game().current_room->name, c.room_after);
        Heard all;
        for (const auto& start : harness.effects.started) all.insert(start.name);
        EXPECT_EQ(all, c.heard);
        if (const int passed = first_frame_of("door_passed")) {
            EXPECT_EQ(heard_in(passed).count("door_passed"), 1u);
        }
    }
}

// A room with another track changes the music in the very frame the player
// enters it: one load, no stop before it that would leave a gap (the stream
// itself fades the old track out under the new one).
TEST_F(SoundScene, TheNextRoomsTrackStartsInTheFrameThePlayerEntersIt) {
    play_in_hall({11, 4}, Facing::FACING_RIGHT, {std::make_shared<Door>("RIGHT", "beyond")});
    harness.game().floors.front()->rooms.back()->music = "bosslevelsoundtrack";
    harness.step();
    harness.music.calls.clear();
    for (int frame = 0; frame < 40 && harness.game().current_room->name == "hall"; ++frame) {
        harness.step({}, {KeyboardKey::Right});
        if (harness.game().current_room->name == "hall") {
            EXPECT_TRUE(harness.music.calls.empty());
        }
    }
    ASSERT_EQ(harness.game().current_room->name, "beyond");
    std::string load = "load ";
    load += MusicManager::track_path("bosslevelsoundtrack");
    EXPECT_EQ(harness.music.calls, std::vector<std::string>{load});
}

// Taking up the other weapon is heard; a swap the cooldown refuses, or with
// nothing else to take, is not.
TEST_F(SoundScene, SwappingTheWeaponIsHeardWhenTheWeaponChanges) {
    const RawEvent swap_key = RawEvent::key_down(KeyboardKey::E);
    auto player = play_in_hall({6, 4}, Facing::FACING_RIGHT, {});
    harness.step();

    harness.step({swap_key});
    EXPECT_EQ(heard(), (Heard{"weapon_swap"}));
    harness.step({swap_key});  // the swap's cooldown still runs
    EXPECT_TRUE(heard().empty());
    harness.step({swap_key}, {}, STEP);
    EXPECT_EQ(heard(), (Heard{"weapon_swap"}));
    EXPECT_EQ(player->selected_weapon, player->weapon_list.front().get()) << "back to the first weapon";

    player->arm(make_weapons<Sword>());
    harness.step({}, {}, STEP);
    harness.step({swap_key});
    EXPECT_TRUE(heard().empty()) << "one weapon: nothing to take up";
}

TEST_F(SoundScene, WalkingAgainstALockedDoorKnocksOncePerArrival) {
    auto door = std::make_shared<Door>("RIGHT", "beyond", 1);
    play_in_hall({11, 4}, Facing::FACING_RIGHT, {door});
    harness.hold({KeyboardKey::Right}, 5, STEP);
    EXPECT_EQ(harness.game().current_room->name, "hall");
    ASSERT_EQ(harness.effects.started.size(), 1u);
    EXPECT_EQ(harness.effects.started.front().name, "locked");

    harness.hold({KeyboardKey::Left}, 1, STEP);
    harness.hold({KeyboardKey::Right}, 3, STEP);
    EXPECT_EQ(harness.effects.started.size(), 2u);
    EXPECT_EQ(harness.effects.started.back().name, "locked");
}

// With the menu's sound switched off, nothing is started: not the switch's
// own click, not the menu, not the game that follows.
TEST_F(SoundScene, TheMenuWithSoundOffAsksForNoEffects) {
    const auto menu = harness.sprites().of_class<MainMenu>().front();
    auto wait_for_menu = [&] {
        for (int frame = 0; frame < 100 && (menu->cooldown > 0 || menu->initial_ticks > 0); ++frame) harness.step();
    };
    auto choose = [&] {
        wait_for_menu();
        harness.step({SPACE});
    };
    auto move = [&](KeyboardKey key, int entry) {
        while (menu->selected != entry) {
            wait_for_menu();
            harness.step({}, {key});
        }
    };
    move(KeyboardKey::Down, 1);
    EXPECT_EQ(heard(), (Heard{"menu_move"}));
    move(KeyboardKey::Down, MainMenu::SOUND_ENTRY);
    const std::size_t before = harness.effects.started.size();
    choose();  // SOUND ON becomes SOUND OFF
    ASSERT_FALSE(MusicManager::sound());

    move(KeyboardKey::Up, 0);
    choose();  // EASY
    harness.hold({}, 10, STEP);
    ASSERT_EQ(harness.game().current_floor->name, "00");
    for (int i = 0; i < 4; ++i) harness.step({SPACE}, {KeyboardKey::Right}, STEP);
    harness.step({RawEvent::key_down(KeyboardKey::E)}, {}, STEP);
    harness.step({SPACE}, {}, STEP);
    EXPECT_EQ(harness.effects.started.size(), before);
}
