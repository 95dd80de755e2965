#pragma once

#include <memory>

#include "base/floor.hpp"
#include "base/sprite.hpp"

// The title screen: difficulty, music switch and exit.
class MainMenu : public Sprite {
public:
    MainMenu();
    static SpriteClass& sprite_class();
    // A new floor "main_menu" holding one room with the menu and its labels.
    static std::shared_ptr<Floor> create_menu();

    void update(Context& context) override;
    Picture image() const override { return {}; }
    SpriteType sprite_type() const override { return SpriteType::PLAYER; }
};
