#include "installation.hpp"

#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/res.hpp"
#include "main_menu/main_menu.hpp"
#include "main_menu/menu_font_object.hpp"  // CHARSET
#include "platform/directory.hpp"
#include "platform/file_check.hpp"
#include "platform/font.hpp"
#include "platform/picture.hpp"
#include "platform/utf8_path.hpp"
#include "sprites/arrow.hpp"
#include "sprites/bomb.hpp"
#include "sprites/bossdoor.hpp"
#include "sprites/dmgup.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy_archer.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/enemy_shielder.hpp"
#include "sprites/explosion.hpp"
#include "sprites/floor_map.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/key.hpp"
#include "sprites/player.hpp"
#include "sprites/pause_notice.hpp"
#include "sprites/sidebar.hpp"
#include "sprites/spdup.hpp"
#include "sprites/stair.hpp"
#include "sprites/stone.hpp"

namespace {

// Every kind of sprite that draws pictures, including those only play makes
// (arrows, spit, lit bombs, explosions): a broken sheet must stop the game
// at start, not at the first shot on floor 03. The menu labels draw from the
// font alone, which check_font opens once.
const std::vector<std::function<SpriteClass&()>> DRAWING_CLASSES = {
    Player::sprite_class,         EnemySaber::sprite_class,   EnemyArcher::sprite_class,
    EnemyShielder::sprite_class,  Arrow::sprite_class,        SpitArrow::sprite_class,
    DetonatingBomb::sprite_class, Explosion::sprite_class,    Door::sprite_class,
    Bossdoor::sprite_class,       Stair::sprite_class,        Stone::sprite_class,
    BreakableStone::sprite_class, MovableStone::sprite_class, Key::sprite_class,
    BossKey::sprite_class,        Hpup::sprite_class,         Dmgup::sprite_class,
    Spdup::sprite_class,          Bomb::sprite_class,         SideBar::sprite_class,
    MainMenu::sprite_class,       PauseNotice::sprite_class,  FloorMap::sprite_class,
};

// The menu labels, the sidebar's counters (whole numbers) and its run clock
// (--timer: minutes, seconds and tenths, "12:04.5").
const std::string DRAWN_CHARACTERS = CHARSET + "0123456789:.";
const std::string FONT_FILE = "Game_font.ttf";

void check_backgrounds(std::vector<std::string>& pictures, const std::string& folder) {
    for (const DirectoryEntry& entry : list_directory(folder)) {
        const std::string& name = entry.name;
        if (name.rfind("room_", 0) != 0 || name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0) continue;
        Picture::check(entry.path);
        pictures.push_back(entry.path);
    }
}

void check_backgrounds(std::vector<std::string>& pictures) {
    check_backgrounds(pictures, res::IMG_DIR + "room/");
    // A dungeon folder's own backgrounds are checked whole as the game's are.
    std::error_code error;
    const std::string own = res::DUNGEON_DIR + "img/room/";
    if (!res::DUNGEON_DIR.empty() && std::filesystem::is_directory(utf8_path(own), error))
        check_backgrounds(pictures, own);
}

void check_font() {
    const std::string path = res::FONT_DIR + FONT_FILE;
    file_check::check_readable(path, "Cannot open font");
    const Font font(path, 50);
    const std::string missing = font.missing_glyphs(DRAWN_CHARACTERS);
    if (!missing.empty()) {
        throw std::runtime_error("Font " + path + " has no glyph for \"" + missing + "\", which the game draws");
    }
    // A whole character map over broken glyph tables: each character is drawn
    // once here, so the menu's labels are not left blank or the window closed
    // as it opens.
    const std::string fault = font.drawing_fault(DRAWN_CHARACTERS);
    if (!fault.empty()) throw std::runtime_error("Font " + path + " " + fault);
}

}  // namespace

std::vector<std::string> check_installation() {
    std::vector<std::string> pictures = {res::IMG_DIR + "icon.png"};
    Picture::check(pictures.front());
    for (const auto& sprite_class : DRAWING_CLASSES) {
        for (std::string& path : sprite_class().check_files()) pictures.push_back(std::move(path));
    }
    check_backgrounds(pictures);
    check_font();
    // Sheets shared by several classes are decoded once, in the order found.
    std::set<std::string> seen;
    std::erase_if(pictures, [&seen](const std::string& path) { return !seen.insert(path).second; });
    return pictures;
}
