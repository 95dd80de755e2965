#pragma once

#include <memory>
#include <vector>

#include "base/floor.hpp"
#include "base/inputs.hpp"
#include "base/sprite.hpp"
#include "main_menu/menu_font_object.hpp"

// The title screen: three difficulties that start the game, the music switch
// and the exit, one entry shown at a time over a picture covering the window.
class MainMenu : public Sprite {
public:
    static constexpr int SOUND_ENTRY = 3;
    static constexpr int EXIT_ENTRY = 4;
    // The sound entry's label on a machine without an audio device.
    static constexpr const char* NO_SOUND = "NO SOUND";
    // No input is handled for this long after a move or a sound switch...
    static constexpr double _INPUT_COOLDOWN = 200;
    // ...and for this long after a choice that leaves the menu, so its label can fly out.
    static constexpr double _LEAVE_COOLDOWN = 700;
    static constexpr int _INITIAL_TICKS = 5;
    // Play always begins on this floor.
    static constexpr const char* START_FLOOR = "00";

    MainMenu();
    static SpriteClass& sprite_class();
    // A new floor "main_menu" holding one room with the menu and its labels.
    static std::unique_ptr<Floor> create_menu();

    void update(Context& context) override;
    Picture image() const override;
    std::optional<Rect> rect() const override;
    // The entry-room rule of a floor looks for a player; the menu room has
    // none, so the menu stands in for it.
    SpriteType sprite_type() const override { return SpriteType::PLAYER; }

    std::vector<std::shared_ptr<MenuFontObject>> btns;
    int initial_ticks = _INITIAL_TICKS;
    double cooldown = 0;
    int selected = 0;
    // What the music switch is, as this menu's sound entry shows it.
    bool sound = true;
    bool start = false;
    bool exit = false;

private:
    void handle(InputEvent event, Context& context);
    void choose(Context& context);
    void move_selection(int step);
    void switch_sound();
};
