/*
 * Moves a projectile one tile at a time, hurts the creatures on the tile it enters and takes it
 * out of the room. Each step checks wait, range, room edge and creatures in that order, and the
 * position changes only when none of them ended the update. The pictures come from a function
 * handed to the sprite class, which notes one recipe per direction. The spit shares all of this
 * and brings only its own sheet, through the protected constructor.
 */
#include "sprites/arrow.hpp"

#include <array>

#include "base/context.hpp"
#include "base/game_error.hpp"
#include "sprites/living_object.hpp"

namespace {

constexpr int VIEW_SIZE = 500;

// The sheets hold the flight pictures left, up, right, down from left to right.
constexpr std::array<Facing, 4> SHEET_ORDER = {Facing::FACING_LEFT, Facing::FACING_UP, Facing::FACING_RIGHT,
                                               Facing::FACING_DOWN};

}  // namespace

SpriteClass::Prepare Arrow::prepare_views(std::string sheet_path) {
    return [sheet_path](SpriteClass& cls, const Viewport*) {
        cls.check_sheet(sheet_path, static_cast<int>(SHEET_ORDER.size()) * VIEW_SIZE, VIEW_SIZE);
        // Copied into both the recipe and the function below, so the picture has the size its
        // recipe names even if the tile size has changed in between.
        const int tile = tile_size;
        for (std::size_t i = 0; i < SHEET_ORDER.size(); ++i) {
            const Rect in{static_cast<int>(i) * VIEW_SIZE, 0, VIEW_SIZE, VIEW_SIZE};
            const std::string recipe = sheet_path + "#" + std::to_string(i) + "@" + std::to_string(tile);
            cls.prepare_made(facing_name(SHEET_ORDER[i]), recipe, [&cls, sheet_path, in, tile] {
                Picture scaled = cls.base_picture(sheet_path).view(in).scaled(tile, tile);
                scaled.optimize_for_drawing();
                return scaled;
            });
        }
    };
}

SpriteClass& Arrow::sprite_class() {
    static SpriteClass instance("Arrow", prepare_views("weapon/arrow/arrows.png"));
    return instance;
}

Arrow::Arrow(const Position& pos, Facing direction, int tiles, int hit)
    : Arrow(sprite_class(), pos, direction, tiles, hit) {}

Arrow::Arrow(SpriteClass& cls, const Position& pos, Facing direction, int tiles, int hit)
    : Sprite(cls), facing(direction), range(tiles), damage(hit) {
    position = pos;
    // Above the creatures and stones of the playground, below the sky.
    z_index = ZIndex::PROJECTILE;
}

void Arrow::update(Context& context) {
    // With 20 ms frames the wait runs 50, 30, 10, -10, and the update after that moves. The
    // overshoot is lost, as the wait starts again at the full 50.
    if (movement_cooldown > 0) {
        movement_cooldown -= context.delta_t;
        return;
    }
    if (range < 1) {
        context.remove_sprite(*this);
        return;
    }
    movement_cooldown = _MILISECONDS_PER_TILE;
    std::optional<Position> next;
    try {
        next = neighbour(*position, facing);
    } catch (const GameError&) {
        // Flew off the edge of the room.
        context.remove_sprite(*this);
        return;
    }
    range -= 1;
    // The tile ahead is tested, not the one the arrow stands on, so creatures on its starting tile
    // are not hurt.
    if (hit_creatures_on(*next, context)) {
        context.remove_sprite(*this);
        return;
    }
    position = next;
}

bool Arrow::hit_creatures_on(const Position& tile, Context& context) const {
    // Both lists are taken before anyone is hurt, so a death on the tile
    // cannot change who else gets hit.
    const auto enemies = context.sprites->find_by_type_and_pos(SpriteType::ENEMY, tile);
    const auto players = context.sprites->find_by_type_and_pos(SpriteType::PLAYER, tile);
    bool hit = false;
    for (const auto* targets : {&enemies, &players}) {
        for (const SpritePtr& target : *targets) {
            if (auto* creature = dynamic_cast<LivingObject*>(target.get())) {
                creature->damage(context, damage);
                hit = true;
            }
        }
    }
    return hit;
}

// Asks for the class this sprite was constructed with; Arrow's own static function would show a
// SpitArrow with the arrow sheet.
Picture Arrow::image() const { return Sprite::sprite_class().picture(facing_name(facing)); }

SpriteClass& SpitArrow::sprite_class() {
    static SpriteClass instance("SpitArrow", prepare_views("weapon/spit_ball/spit_ball.png"));
    return instance;
}

SpitArrow::SpitArrow(const Position& pos, Facing direction, int tiles, int hit)
    : Arrow(sprite_class(), pos, direction, tiles, hit) {}
