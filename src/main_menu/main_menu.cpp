/*
 * Runs the title screen: input events move a selection through a fixed list of labels or act on
 * the selected one. A choice only sets a flag and a cooldown; a later update() turns the flag into
 * a level change, once the label has had time to leave. The difficulty goes out through static
 * values of LivingObject and Hpup, the sound switch through MusicManager. The position in the
 * entry list ties everything together: labels, difficulties and the special entries are all found
 * by it.
 */
#include "main_menu/main_menu.hpp"

#include <array>
#include <string>

#include "base/context.hpp"
#include "base/music_manager.hpp"
#include "main_menu/menu_window.hpp"
#include "sprites/hpup.hpp"
#include "sprites/living_object.hpp"

namespace {

const std::string OVERLAY_KEY = "overlay";
const std::string OVERLAY_PATH = "menu/overlay.png";

struct Entry {
    const char* text;
    std::pair<int, int> place;
};

// The order carries meaning: the first three entries share their index with DIFFICULTIES, and the
// last two must stay at SOUND_ENTRY and EXIT_ENTRY.
constexpr std::array<Entry, 5> ENTRIES{{
    {"EASY", {160, 150}},
    {"ORIGINAL", {160, 210}},
    {"HARDMODE", {160, 270}},
    {"SOUND ON", {160, 330}},
    {"EXIT", {160, 390}},
}};

// What each difficulty entry sets for the rest of the run.
struct Difficulty {
    int drop_heart_chance;
    int heal;
};

constexpr std::array<Difficulty, 3> DIFFICULTIES{{
    {50, 2},  // EASY
    {30, 1},  // ORIGINAL
    {0, 1},   // HARDMODE
}};

void prepare_menu(SpriteClass& cls, const Viewport* viewport) {
    const auto [width, height] = menu_resolution(viewport);
    cls.check_picture(OVERLAY_PATH);
    // The size is part of the name, so a window of another size asks for another picture, such as
    // "menu/overlay.png@800x600".
    cls.prepare_made(OVERLAY_KEY, OVERLAY_PATH + "@" + std::to_string(width) + "x" + std::to_string(height),
                     [&cls, w = width, h = height] { return cls.base_picture(OVERLAY_PATH).scaled(w, h); });
}

}  // namespace

SpriteClass& MainMenu::sprite_class() {
    static SpriteClass instance("MainMenu", prepare_menu);
    return instance;
}

MainMenu::MainMenu() : Sprite(sprite_class()), sound(MusicManager::sound()) {
    z_index = ZIndex::MENU;
    // Only the first label starts visible, matching selected = 0. The sound label is therefore
    // hidden here, and renew_text() below replaces its text at once, without an animation.
    for (std::size_t i = 0; i < ENTRIES.size(); ++i) {
        btns.push_back(std::make_shared<MenuFontObject>(ENTRIES[i].text, ENTRIES[i].place, i == 0));
    }
    // The sound entry shows what the player will hear: nothing on a machine
    // without an audio device; after a loss, the music switch as it was left.
    if (MusicManager::without_device()) {
        btns[SOUND_ENTRY]->renew_text(NO_SOUND);
    } else if (!sound) {
        btns[SOUND_ENTRY]->renew_text("SOUND OFF");
    }
}

std::unique_ptr<Floor> MainMenu::create_menu() {
    auto floor = std::make_unique<Floor>("main_menu");
    floor->menu = true;
    Room* room = floor->rooms.emplace_back(std::make_unique<Room>(std::nullopt, "main_menu")).get();
    auto menu = std::make_shared<MainMenu>();
    room->sprites->append(menu);
    // The room and btns share the labels, so the menu can go on steering them after they are in
    // the room.
    for (const auto& label : menu->btns) room->sprites->append(label);
    room->music = "bosslevelsoundtrack";
    return floor;
}

Picture MainMenu::image() const { return sprite_class().picture(OVERLAY_KEY); }

std::optional<Rect> MainMenu::rect() const {
    const Picture& overlay = sprite_class().picture(OVERLAY_KEY);
    return Rect{0, 0, overlay.width(), overlay.height()};
}

void MainMenu::update(Context& context) {
    // This counts calls, while the cooldown below counts time. Input is read only when both have
    // run out and no choice is pending.
    if (initial_ticks > 0) {
        --initial_ticks;
        return;
    }
    if (cooldown > 0) {
        cooldown -= context.delta_t;
        return;
    }
    if (exit) {
        context.change_level = "exit";
        return;
    }
    if (start) {
        context.change_level = START_FLOOR;
        // Cleared so that the change of level is requested once for each choice.
        start = false;
        return;
    }
    for (InputEvent event : context.input_events) handle(event, context);
}

void MainMenu::handle(InputEvent event, Context& context) {
    switch (event) {
        case InputEvent::ATTACK:
            // Set before choose(), which replaces it with the longer _LEAVE_COOLDOWN when the
            // choice leaves the menu.
            cooldown = _INPUT_COOLDOWN;
            // Switching the sound off silences this very click.
            context.play_sound(SoundEffect::MENU_CHOOSE);
            choose(context);
            break;
        case InputEvent::MOVE_DOWN:
            context.play_sound(SoundEffect::MENU_MOVE);
            move_selection(1);
            break;
        case InputEvent::MOVE_UP:
            context.play_sound(SoundEffect::MENU_MOVE);
            move_selection(-1);
            break;
        default: break;
    }
}

void MainMenu::choose(Context& context) {
    if (selected == SOUND_ENTRY) {
        // Without a device there is nothing to switch.
        if (!MusicManager::without_device()) switch_sound();
        // Returning here keeps the short cooldown and leaves the entry selected.
        return;
    }
    if (selected == EXIT_ENTRY) {
        exit = true;
    } else {
        // Sound and exit are dealt with above, so selected is 0 to 2 here.
        const Difficulty& difficulty = DIFFICULTIES.at(static_cast<std::size_t>(selected));
        LivingObject::_DROP_HEART_CHANCE = difficulty.drop_heart_chance;
        Hpup::_HEAL = difficulty.heal;
        start = true;
        // The first room is ready by the time the label has flown out.
        context.level_ahead = START_FLOOR;
    }
    cooldown = _LEAVE_COOLDOWN;
    btns[static_cast<std::size_t>(selected)]->blend_out();
}

void MainMenu::move_selection(int step) {
    cooldown = _INPUT_COOLDOWN;
    btns[static_cast<std::size_t>(selected)]->blend_out();
    const int count = static_cast<int>(btns.size());
    // The remainder of a negative number is negative in C++, hence the added count: up from entry
    // 0 gives (-1 + 5) % 5 = 4, and down from 4 gives 0.
    selected = ((selected + step) % count + count) % count;
    btns[static_cast<std::size_t>(selected)]->blend_in();
}

void MainMenu::switch_sound() {
    sound = !sound;
    btns[SOUND_ENTRY]->renew_text(sound ? "SOUND ON" : "SOUND OFF");
    MusicManager::set_sound(sound);
}
