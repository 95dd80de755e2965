#include "main_menu/main_menu.hpp"

#include "base/context.hpp"

SpriteClass& MainMenu::sprite_class() {
    static SpriteClass instance("MainMenu", nullptr);
    return instance;
}

MainMenu::MainMenu() : Sprite(sprite_class()) { z_index = 64; }

std::shared_ptr<Floor> MainMenu::create_menu() {
    auto floor = std::make_shared<Floor>("main_menu");
    floor->menu = true;
    auto room = std::make_shared<Room>(std::nullopt, "main_menu");
    floor->rooms.push_back(room);
    room->sprites->append(std::make_shared<MainMenu>());
    room->music = "bosslevelsoundtrack";
    return floor;
}

void MainMenu::update(Context& context) {
    if (context.input_events.contains(InputEvent::ATTACK)) context.change_level = "00";
}
