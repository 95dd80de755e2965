#include "sprites/sidebar.hpp"

#include <array>
#include <string>

#include "base/context.hpp"
#include "base/res.hpp"
#include "sprites/player.hpp"

namespace {

// Strip positions are given in tiles so that the layout follows the window
// size; a pixel is the tile fraction times the tile size, cut toward zero.
int pixels(double tiles) { return static_cast<int>(tiles * Sprite::tile_size); }

enum HeartCell { LIFE_FULL = 0, LIFE_HALF = 1, NO_LIFE = 2 };

struct HeartSlot {
    double x;
    double y;
    int number;  // heart k stands for lives 2k - 1 and 2k
};

// Drawn bottom right first, top left last.
constexpr std::array<HeartSlot, 4> HEART_SLOTS = {{
    {1.65, 1.8, 4},
    {0.35, 1.8, 3},
    {1.65, 0.5, 2},
    {0.35, 0.5, 1},
}};

struct CounterRow {
    const char* icon;
    double icon_y;
    double text_y;
    int SideBarCounters::*counter;
};

// Rows 1.12 tiles apart; each number sits a little below the top of its icon.
constexpr std::array<CounterRow, 5> COUNTER_ROWS = {{
    {"key", 3.0, 3.15, &SideBarCounters::keys},
    {"boss_key", 4.12, 4.27, &SideBarCounters::boss_keys},
    {"dmg_up", 5.24, 5.39, &SideBarCounters::dmg_ups},
    {"bomb", 6.36, 6.51, &SideBarCounters::bomb_count},
    {"spd_up", 7.48, 7.63, &SideBarCounters::spd_ups},
}};

constexpr double ICON_X = 0.35;
const std::string STRIP_PATH = "sidebar.png";
constexpr double TEXT_X = 1.8;

HeartCell heart_cell(int lifes, int heart_number) {
    const int half = 2 * heart_number - 1;
    if (lifes > half) return LIFE_FULL;
    if (lifes == half) return LIFE_HALF;
    return NO_LIFE;
}

// The strip is drawn onto a fresh copy whenever it changes. Run-length
// encoded pictures would be encoded anew for each new target, so these stay plain.
void prepare_plain(SpriteClass& cls, const std::string& key, const std::string& path, int width_tiles,
                   int height_tiles) {
    const int width = width_tiles * Sprite::tile_size;
    const int height = height_tiles * Sprite::tile_size;
    cls.check_picture(path);
    cls.prepare_made(key, path + "@" + std::to_string(width) + "x" + std::to_string(height),
                     [&cls, path, width, height] { return cls.base_picture(path).scaled(width, height); });
}

// Everything is scaled here, once per window size. The icons never change,
// so they are drawn onto the background here too, and a frame only copies
// that, adds the hearts and renders the five numbers.
void prepare(SpriteClass& cls, const Viewport*) {
    cls.check_picture(STRIP_PATH);
    cls.prepare_frames("hearts", "items/heart/heart.png", 3, 1, 1);
    prepare_plain(cls, "key", "items/key/key.png", 1, 1);
    prepare_plain(cls, "boss_key", "items/key/boss_key.png", 1, 1);
    prepare_plain(cls, "dmg_up", "items/powerup/dmg_up.png", 1, 1);
    prepare_plain(cls, "bomb", "items/bomb/bomb.png", 1, 1);
    prepare_plain(cls, "spd_up", "items/powerup/spd_up.png", 1, 1);
    // The icons go straight onto the freshly scaled background: at 4K a
    // scaled copy kept beside the strip would be 6 MB more to make and hold.
    const int width = 3 * Sprite::tile_size;
    const int height = 9 * Sprite::tile_size;
    cls.prepare_made("strip", "strip@" + std::to_string(Sprite::tile_size), [&cls, width, height] {
        Picture strip = cls.base_picture(STRIP_PATH).scaled(width, height);
        for (const SideBar::Stamp& icon : SideBar::icon_layout()) strip.draw(icon.picture, icon.x, icon.y);
        return strip;
    });
    cls.prepare_font("counter", "Game_font.ttf", static_cast<int>(Sprite::tile_size * SideBar::_FONT_SIZE_PER_TILE));
    cls.prepare_font("clock", "Game_font.ttf", static_cast<int>(Sprite::tile_size * SideBar::_CLOCK_SIZE_PER_TILE));
}

}  // namespace

SpriteClass& SideBar::sprite_class() {
    static SpriteClass instance("SideBar", prepare);
    return instance;
}

SideBar::SideBar() : Sprite(sprite_class()) {
    position.reset();
    z_index = ZIndex::SIDEBAR;
}

void SideBar::update(Context& context) { follow(*context.sprites); }

void SideBar::follow(const Sprites& room) {
    // With several players the last one in layer order wins; with none the
    // strip keeps showing what it showed.
    for (const SpritePtr& sprite : room.find_by_type(SpriteType::PLAYER)) {
        if (const auto* player = dynamic_cast<const Player*>(sprite.get())) render(*player);
    }
}

bool SideBar::get_ready(const Sprites& room) {
    // Made all at once, the strip's pictures would cost one long frame.
    SpriteClass& cls = sprite_class();
    for (const CounterRow& row : COUNTER_ROWS) {
        if (!cls.is_made(row.icon)) {
            (void)cls.picture(row.icon);
            return false;
        }
    }
    if (!cls.is_made("hearts")) {
        (void)cls.frames("hearts");
        return false;
    }
    if (!cls.is_made("strip")) {
        if (!cls.holds_base_picture(STRIP_PATH)) {
            (void)cls.base_picture(STRIP_PATH);
        } else {
            (void)cls.picture("strip");
        }
        return false;
    }
    if (!cls.is_made("counter")) {
        (void)cls.font("counter");
        return false;
    }
    follow(room);
    return true;
}

void SideBar::render(const Player& player) {
    render(SideBarCounters{player.lifes, player.keys, player.boss_keys, player.dmg_ups, player.bomb_count,
                           player.spd_ups});
}

void SideBar::render(const SideBarCounters& counters) {
    const Picture& strip = sprite_class().picture("strip");
    // The strip is remade for every new tile size, so it tells the size apart.
    if (_image && counters == shown_ && strip.is(shown_strip_) && clock_ == shown_clock_) return;
    shown_ = counters;
    shown_strip_ = strip;
    shown_clock_ = clock_;
    Picture picture = strip.copy();
    for (const Stamp& stamp : layout(counters)) picture.draw(stamp.picture, stamp.x, stamp.y);
    if (clock_)
        picture.draw(sprite_class().font("clock").render(*clock_, TEXT_COLOR), pixels(CLOCK_X), pixels(CLOCK_Y));
    _image = std::move(picture);
}

std::vector<SideBar::Stamp> SideBar::icon_layout() {
    const SpriteClass& cls = sprite_class();
    std::vector<Stamp> stamps;
    stamps.reserve(COUNTER_ROWS.size());
    for (const CounterRow& row : COUNTER_ROWS) {
        stamps.push_back({cls.picture(row.icon), pixels(ICON_X), pixels(row.icon_y)});
    }
    return stamps;
}

std::vector<SideBar::Stamp> SideBar::layout(const SideBarCounters& counters) {
    const SpriteClass& cls = sprite_class();
    const auto& hearts = cls.frames("hearts");
    std::vector<Stamp> stamps;
    stamps.reserve(HEART_SLOTS.size() + COUNTER_ROWS.size());
    for (const HeartSlot& slot : HEART_SLOTS) {
        stamps.push_back({hearts[heart_cell(counters.lifes, slot.number)], pixels(slot.x), pixels(slot.y)});
    }
    const Font& font = cls.font("counter");
    for (const CounterRow& row : COUNTER_ROWS) {
        stamps.push_back(
            {font.render(std::to_string(counters.*row.counter), TEXT_COLOR), pixels(TEXT_X), pixels(row.text_y)});
    }
    return stamps;
}

std::optional<Rect> SideBar::rect() const { return Rect{0, 0, 3 * tile_size, 9 * tile_size}; }
