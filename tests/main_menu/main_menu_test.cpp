#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/context.hpp"
#include "base/music_manager.hpp"
#include "harness/game_harness.hpp"
#include "main_menu/main_menu.hpp"
#include "sprites/hpup.hpp"
#include "sprites/living_object.hpp"

namespace {

// The menu as the game shows it after start-up, with music on and the
// difficulty values as a fresh run has them.
class MainMenuScene : public testing::Test {
protected:
    void SetUp() override { harness.load(); }

    std::shared_ptr<MainMenu> menu() {
        const auto menus = harness.sprites().of_class<MainMenu>();
        return menus.empty() ? nullptr : menus.front();
    }
    // The updates a new menu ignores.
    void pass_initial_ticks() { harness.hold({}, MainMenu::_INITIAL_TICKS); }
    // Frames until the menu handles input again.
    void wait_for_cooldown() {
        for (int frame = 0; frame < 100 && menu()->cooldown > 0; ++frame) harness.step();
    }
    void press(KeyboardKey key) {
        wait_for_cooldown();
        harness.step({RawEvent::key_down(key)});
    }
    void hold(KeyboardKey key) {
        wait_for_cooldown();
        harness.step({}, {key});
    }
    void select(int entry) {
        while (menu()->selected != entry) hold(KeyboardKey::Down);
    }
    // The player's death, as the game handles it: everything is rebuilt.
    void lose() {
        harness.context().lost = true;
        harness.step();
    }

    GameHarness harness;
};

TEST_F(MainMenuScene, MenuRoomShowsEasyOverTheWholeWindowWithTheMenuTrack) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(harness.game().current_floor->name, "main_menu");
    EXPECT_TRUE(harness.game().current_floor->menu);
    EXPECT_EQ(harness.game().current_room->music, "bosslevelsoundtrack");
    const auto labels = harness.sprites().of_class<MenuFontObject>();
    ASSERT_EQ(labels.size(), 5u);
    const std::vector<std::string> texts{"EASY", "ORIGINAL", "HARDMODE", "SOUND ON", "EXIT"};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i], menu()->btns[i]);
        EXPECT_EQ(labels[i]->text, texts[i]);
        EXPECT_EQ(labels[i]->pos, (std::pair{160, 150 + 60 * static_cast<int>(i)}));
        EXPECT_EQ(labels[i]->state, i == 0 ? MenuFontState::VISIBLE : MenuFontState::INVISIBLE);
    }
    EXPECT_EQ(*menu()->rect(), (Rect{0, 0, 800, 450}));
    EXPECT_EQ(menu()->image().width(), 800);
    EXPECT_EQ(menu()->image().height(), 450);
}

TEST_F(MainMenuScene, OverlayFollowsTheWindowSize) {
    harness.user_resizes(1600, 900);
    EXPECT_EQ(menu()->image().width(), 1600);
    EXPECT_EQ(menu()->image().height(), 900);
    EXPECT_EQ(*menu()->rect(), (Rect{0, 0, 1600, 900}));
}

TEST_F(MainMenuScene, FirstFiveUpdatesIgnoreEveryInputForGood) {
    for (int frame = 0; frame < MainMenu::_INITIAL_TICKS; ++frame) {
        harness.step({RawEvent::key_down(KeyboardKey::Space)}, {KeyboardKey::Down});
    }
    harness.hold({}, 60);
    EXPECT_EQ(menu()->selected, 0);
    EXPECT_FALSE(menu()->start);
    EXPECT_EQ(menu()->cooldown, 0);
    EXPECT_FALSE(harness.context().change_level.has_value());
    EXPECT_EQ(menu()->btns[0]->state, MenuFontState::VISIBLE);

    harness.step({RawEvent::key_down(KeyboardKey::Space)});
    EXPECT_TRUE(menu()->start);
}

TEST_F(MainMenuScene, SelectionWrapsAtBothEnds) {
    pass_initial_ticks();
    hold(KeyboardKey::Up);
    EXPECT_EQ(menu()->selected, 4);
    EXPECT_EQ(menu()->btns[0]->state, MenuFontState::BLEND_OUT);
    EXPECT_EQ(menu()->btns[4]->state, MenuFontState::BLEND_IN);
    // The labels come after the menu in the room, so the blend began this frame.
    EXPECT_EQ(menu()->btns[4]->animation_t, 16);
    EXPECT_EQ(menu()->cooldown, 200);

    hold(KeyboardKey::Down);
    EXPECT_EQ(menu()->selected, 0);
    EXPECT_EQ(menu()->btns[0]->state, MenuFontState::BLEND_IN);
}

TEST_F(MainMenuScene, HeldDirectionMovesOncePerCooldown) {
    pass_initial_ticks();
    harness.hold({KeyboardKey::Down}, 1);
    // 200 ms at 16 ms a frame: thirteen frames count the cooldown down, the
    // one in which it runs out handles nothing.
    harness.hold({KeyboardKey::Down}, 13);
    EXPECT_EQ(menu()->selected, 1);
    harness.hold({KeyboardKey::Down}, 1);
    EXPECT_EQ(menu()->selected, 2);
}

TEST_F(MainMenuScene, UpAndDownInOneFrameKeepTheSelectionBlendingInAnew) {
    pass_initial_ticks();
    harness.step({}, {KeyboardKey::Up, KeyboardKey::Down});
    EXPECT_EQ(menu()->selected, 0);
    EXPECT_EQ(menu()->btns[0]->state, MenuFontState::BLEND_IN);
    EXPECT_EQ(menu()->btns[4]->state, MenuFontState::BLEND_OUT);
}

TEST_F(MainMenuScene, EveryDifficultySetsItsValuesAtOnceAndStartsAfterItsCooldown) {
    struct Case {
        int entry;
        int drop_heart_chance;
        int heal;
    };
    for (const Case& c : {Case{0, 50, 2}, Case{1, 30, 1}, Case{2, 0, 1}}) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        LivingObject::_DROP_HEART_CHANCE = -1;
        Hpup::_HEAL = -1;
        harness.load();
        pass_initial_ticks();
        select(c.entry);
        press(KeyboardKey::Space);
        EXPECT_EQ(LivingObject::_DROP_HEART_CHANCE, c.drop_heart_chance);
        EXPECT_EQ(Hpup::_HEAL, c.heal);
        EXPECT_EQ(menu()->btns[static_cast<std::size_t>(c.entry)]->state, MenuFontState::BLEND_OUT);
        EXPECT_EQ(menu()->cooldown, 700);
        // 700 ms at 16 ms a frame: the cooldown runs out in the 44th frame.
        harness.hold({}, 44);
        EXPECT_FALSE(harness.context().change_level.has_value());
        harness.step();
        EXPECT_EQ(harness.context().change_level, "00");
        EXPECT_FALSE(menu()->start);
    }
}

TEST_F(MainMenuScene, ChosenDifficultySurvivesLosing) {
    pass_initial_ticks();
    select(2);
    press(KeyboardKey::Space);
    // Into the dungeon (once floor 00 has its player) and lost there.
    wait_for_cooldown();
    harness.step();
    harness.step();
    lose();
    EXPECT_EQ(harness.game().current_floor->name, "main_menu");
    lose();
    EXPECT_EQ(LivingObject::_DROP_HEART_CHANCE, 0);
    EXPECT_EQ(Hpup::_HEAL, 1);
    // The rebuilt menu starts afresh.
    EXPECT_EQ(harness.game().current_floor->name, "main_menu");
    EXPECT_EQ(menu()->selected, 0);
    EXPECT_EQ(menu()->initial_ticks, MainMenu::_INITIAL_TICKS);
    EXPECT_EQ(menu()->btns[0]->state, MenuFontState::VISIBLE);
}

TEST_F(MainMenuScene, SoundEntryChosenTwiceEndsWithMusicOnAndItsLabelSayingSo) {
    pass_initial_ticks();
    select(MainMenu::SOUND_ENTRY);
    harness.hold({}, 40);  // the label has flown in
    harness.music.calls.clear();

    press(KeyboardKey::Space);
    EXPECT_FALSE(menu()->sound);
    EXPECT_FALSE(MusicManager::sound());
    EXPECT_EQ(menu()->cooldown, 200);
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->new_text, "SOUND OFF");

    press(KeyboardKey::Space);
    EXPECT_TRUE(menu()->sound);
    EXPECT_TRUE(MusicManager::sound());
    EXPECT_EQ(harness.music.calls, (std::vector<std::string>{"stop", "loop"}));

    harness.hold({}, 70);
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->state, MenuFontState::VISIBLE);
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->text, "SOUND ON");
}

// After losing with music off, the rebuilt menu shows the switch as it is,
// and one choice turns the music back on.
TEST_F(MainMenuScene, MenuRebuiltAfterLosingShowsTheMusicSwitchAsItIs) {
    pass_initial_ticks();
    select(MainMenu::SOUND_ENTRY);
    press(KeyboardKey::Space);
    lose();
    const auto sound_label = menu()->btns[MainMenu::SOUND_ENTRY];
    EXPECT_FALSE(menu()->sound);
    EXPECT_EQ(sound_label->text, "SOUND OFF");
    EXPECT_EQ(sound_label->state, MenuFontState::INVISIBLE);
    // Its rhythm is still that of the eight-letter "SOUND ON".
    EXPECT_NEAR(sound_label->glyph_delay, 43.75, 1e-9);

    harness.music.calls.clear();
    pass_initial_ticks();
    select(MainMenu::SOUND_ENTRY);
    press(KeyboardKey::Space);
    EXPECT_TRUE(MusicManager::sound());
    EXPECT_EQ(harness.music.calls, std::vector<std::string>{"loop"});
    harness.hold({}, 70);
    EXPECT_EQ(sound_label->state, MenuFontState::VISIBLE);
    EXPECT_EQ(sound_label->text, "SOUND ON");
}

// On a machine without an audio device the sound entry says there is no
// sound, before and after a loss, and choosing it switches nothing.
class MainMenuWithoutAudioDevice : public MainMenuScene {
protected:
    void SetUp() override {
        harness.music.heard = false;
        MainMenuScene::SetUp();
    }
};

TEST_F(MainMenuWithoutAudioDevice, TheSoundEntrySaysNoSoundAndSwitchesNothing) {
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->text, "NO SOUND");
    pass_initial_ticks();
    select(MainMenu::SOUND_ENTRY);
    harness.hold({}, 40);  // the label has flown in
    harness.music.calls.clear();
    press(KeyboardKey::Space);
    harness.hold({}, 70);
    EXPECT_TRUE(MusicManager::sound());
    EXPECT_TRUE(harness.music.calls.empty());
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->text, "NO SOUND");
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->state, MenuFontState::VISIBLE);
    lose();
    EXPECT_EQ(menu()->btns[MainMenu::SOUND_ENTRY]->text, "NO SOUND");
}

TEST_F(MainMenuScene, ExitEndsTheGameAfterItsLabelFlewOut) {
    pass_initial_ticks();
    hold(KeyboardKey::Up);
    press(KeyboardKey::Space);
    EXPECT_TRUE(menu()->exit);
    EXPECT_EQ(menu()->cooldown, 700);
    EXPECT_EQ(menu()->btns[MainMenu::EXIT_ENTRY]->state, MenuFontState::BLEND_OUT);
    wait_for_cooldown();
    harness.step();
    EXPECT_EQ(harness.context().change_level, "exit");
    EXPECT_TRUE(harness.game().running);
    harness.step();
    EXPECT_FALSE(harness.game().running);
}

// A difficulty tells the floor ahead in the frame it is chosen, 700 ms
// before it asks for it, so the game can get that floor's first room ready;
// the exit, a move and the sound switch tell nothing.
TEST_F(MainMenuScene, OnlyAStartTellsTheFloorAheadAndAtOnce) {
    struct Case {
        int entry;
        InputEvent event;
        std::optional<std::string> ahead;
    };
    const std::vector<Case> cases = {
        {0, InputEvent::ATTACK, "00"},
        {2, InputEvent::ATTACK, "00"},
        {MainMenu::SOUND_ENTRY, InputEvent::ATTACK, std::nullopt},
        {MainMenu::EXIT_ENTRY, InputEvent::ATTACK, std::nullopt},
        {0, InputEvent::MOVE_DOWN, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("entry " + std::to_string(c.entry));
        MainMenu chooser;
        chooser.initial_ticks = 0;
        chooser.selected = c.entry;
        Context context;
        context.input_events = {c.event};
        chooser.update(context);
        EXPECT_EQ(context.level_ahead, c.ahead);
        EXPECT_FALSE(context.change_level.has_value());
    }
}

TEST_F(MainMenuScene, GamepadChoosesToo) {
    pass_initial_ticks();
    wait_for_cooldown();
    harness.step({RawEvent::button_down(0)});
    EXPECT_TRUE(menu()->start);
}

}  // namespace
