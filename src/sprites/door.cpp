/*
 * Places doors in the walls, draws them open or locked, and sends the player on to the next room.
 * The shared base looks up its place by the name of the side and offers the steps a door's update
 * is built from: finding the player on the centre, refusing and passing. A plain door works out
 * its lock while no lone player is on its centre, and acts on that stored lock once one stands
 * there facing the way out.
 */
#include "sprites/door.hpp"

#include <array>

#include "base/context.hpp"
#include "base/sprites.hpp"
#include "sprites/player.hpp"

namespace {

// The anchor is the door's top left tile and the centre its middle one: TOP starts at x = 5, is 3
// wide and so covers 5, 6 and 7, with its centre at 6.
struct Side {
    const char* word;
    Position anchor;
    int width;
    int height;
    Position center;
    Facing facing;
};

// The door sits in the middle of its wall, three tiles long.
const std::array<Side, 4> SIDES = {{
    {"TOP", {5, 0}, 3, 1, {6, 0}, Facing::FACING_UP},
    {"BOTTOM", {5, 8}, 3, 1, {6, 8}, Facing::FACING_DOWN},
    {"LEFT", {0, 3}, 1, 3, {0, 4}, Facing::FACING_LEFT},
    {"RIGHT", {12, 3}, 1, 3, {12, 4}, Facing::FACING_RIGHT},
}};

struct View {
    Facing facing;
    Rect in_sheet;
    int width_tiles;
    int height_tiles;
};

// Where each facing's picture lies in a door sheet, in source pixels.
const std::array<View, 4> VIEWS = {{
    {Facing::FACING_UP, {0, 0, 300, 100}, 3, 1},
    {Facing::FACING_DOWN, {0, 100, 300, 100}, 3, 1},
    {Facing::FACING_LEFT, {100, 200, 100, 300}, 1, 3},
    {Facing::FACING_RIGHT, {0, 200, 100, 300}, 1, 3},
}};

const std::string OPEN_SHEET = "room/doors.png";
// A door sheet holds every view above.
constexpr int SHEET_WIDTH = 300;
// Two rows of 100 for the wide views, then one of 300 for the tall ones.
constexpr int SHEET_HEIGHT = 500;

// Used both to register the pictures and to look them up, so the two sides cannot drift apart.
std::string view_key(bool locked, Facing facing) {
    return (locked ? "locked/" : "open/") + std::to_string(facing_number(facing));
}

}  // namespace

Doorway::Doorway(SpriteClass& sprite_class, const std::string& side, std::string leads_to, int keys_needed)
    : Sprite(sprite_class), next_room(std::move(leads_to)), key_count(keys_needed) {
    // An unknown side leaves a door of no size at (0, 0) that is never drawn
    // and never opens.
    for (const Side& known : SIDES) {
        if (side != known.word) continue;
        position = known.anchor;
        width = known.width;
        height = known.height;
        center_ = known.center;
        facing = known.facing;
    }
}

SpriteClass::Prepare Doorway::prepare_views(std::string locked_sheet) {
    return [locked_sheet = std::move(locked_sheet)](SpriteClass& cls, const Viewport*) {
        const int tile = Sprite::tile_size;
        for (bool locked : {false, true}) {
            const std::string& path = locked ? locked_sheet : OPEN_SHEET;
            cls.check_sheet(path, SHEET_WIDTH, SHEET_HEIGHT);
            for (const View& view : VIEWS) {
                const Rect in = view.in_sheet;
                const int w = view.width_tiles * tile;
                const int h = view.height_tiles * tile;
                const std::string recipe = path + "#" + std::to_string(in.x) + "," + std::to_string(in.y) + "," +
                                           std::to_string(in.w) + "," + std::to_string(in.h) + "@" + std::to_string(w) +
                                           "x" + std::to_string(h);
                cls.prepare_made(view_key(locked, view.facing), recipe, [&cls, path, in, w, h] {
                    Picture scaled = cls.base_picture(path).view(in).scaled(w, h);
                    scaled.optimize_for_drawing();
                    return scaled;
                });
            }
        }
    };
}

Picture Doorway::image() const {
    if (!facing) return {};
    return sprite_class().picture(view_key(is_locked(), *facing));
}

// Two players on the centre count the same as nobody: the result is null unless there is exactly
// one.
SpritePtr Doorway::lone_player_on_center(const Context& context) const {
    const auto players = context.sprites->find_by_type_and_pos(SpriteType::PLAYER, center_);
    return players.size() == 1 ? players.front() : nullptr;
}

// Called every frame while the player pushes against a locked door; the flag keeps the sound from
// starting again each time.
void Doorway::refuse(Context& context) {
    if (refused_) return;
    refused_ = true;
    context.play_sound(SoundEffect::LOCKED);
}

// Only notes the wanted room in the context; nothing is switched here, so the rest of the caller's
// update still runs in the old room.
void Doorway::pass(Context& context) const {
    context.change_room = next_room;
    context.play_sound(SoundEffect::DOOR_PASSED);
}

bool is_door_center(const Sprites& sprites, const Position& tile) {
    for (const SpritePtr& sprite : sprites.find_by_type(SpriteType::DOOR)) {
        const auto* door = dynamic_cast<const Doorway*>(sprite.get());
        if (door && door->center() == tile) return true;
    }
    return false;
}

SpriteClass& Door::sprite_class() {
    static SpriteClass instance("Door", prepare_views("room/door_locked.png"));
    return instance;
}

Door::Door(const std::string& side, std::string leads_to, int keys_needed)
    : Doorway(sprite_class(), side, std::move(leads_to), keys_needed), locked(keys_needed > 0) {}

void Door::update(Context& context) {
    if (const auto player = std::dynamic_pointer_cast<Player>(lone_player_on_center(context))) {
        // Someone stands in the doorway: pass or not, but the lock stays as it was.
        if (player->facing != facing) return;
        if (locked) {
            refuse(context);
        } else {
            pass(context);
        }
        return;
    }
    // Reached only without a lone player on the centre, so keys gained or lost while standing
    // there count from the first update after leaving it.
    centre_left();
    const auto players = context.sprites->find_by_type(SpriteType::PLAYER);
    if (players.empty()) return;
    const auto* player = dynamic_cast<const Player*>(players.front().get());
    if (!player) return;
    // A surplus is fine here, unlike at a boss door: with key_count 2, one key leaves it locked,
    // while two or three open it.
    const bool now_locked = player->keys < key_count;
    // The constructor sets the lock without looking at the player. Until one comparison has been
    // made, a change only corrects that starting value, so a player who arrives with enough keys
    // hears no unlocking.
    if (locked && !now_locked && lock_known_) context.play_sound(SoundEffect::DOOR_UNLOCKS);
    locked = now_locked;
    lock_known_ = true;
}
