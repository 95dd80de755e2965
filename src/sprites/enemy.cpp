/*
 * Drives an enemy's decisions frame by frame and picks the picture to show. Each update first runs
 * the shared timers; then a ready enemy strikes, follows a path to the player or wanders, in that
 * order of preference. A strike, a step or a turn on the spot starts the cooldown, which holds
 * back the next decision; a step that is simply blocked starts none, so the enemy decides again in
 * the next frame. Picture keys are built the same way for loading and for showing.
 */
#include "sprites/enemy.hpp"

#include <algorithm>

#include "base/context.hpp"
#include "platform/random.hpp"
#include "sprites/door.hpp"
#include "util/path_finder.hpp"

namespace {

std::string sheet_key(const char* action, Facing facing) { return std::string(action) + "/" + facing_name(facing); }

bool ignored(SpriteType type) {
    return std::find(Enemy::IGNORED_TYPES.begin(), Enemy::IGNORED_TYPES.end(), type) != Enemy::IGNORED_TYPES.end();
}

}  // namespace

Enemy::Enemy(SpriteClass& sprite_class) : LivingObject(sprite_class, _WIDTH, _HEIGHT) {}

// The returned function keeps its own copy of `kind`, because it runs after this call has ended.
// With `attack_frames` 0 no attack sheets are registered, so such a kind must never enter an
// attack phase.
SpriteClass::Prepare Enemy::prepare_sheets(std::string kind, int walk_frames, int attack_frames) {
    return [kind = std::move(kind), walk_frames, attack_frames](SpriteClass& sprite_class, const Viewport*) {
        for (Facing facing : ALL_FACINGS) {
            const std::string walk = sheet_key("walk", facing);
            sprite_class.prepare_frames(walk, "enemy/" + kind + "/" + walk + ".png", walk_frames, _WIDTH, _HEIGHT);
            if (attack_frames == 0) continue;
            const std::string attack = sheet_key("attack", facing);
            sprite_class.prepare_frames(attack, "enemy/" + kind + "/" + attack + ".png", attack_frames,
                                        _WIDTH * (is_sideways(facing) ? 1.5 : 1), _HEIGHT);
        }
    };
}

Picture Enemy::_image() const {
    if (attack_phase > 0) {
        // Kinds with a single attack frame show it in both halves of the attack.
        const auto& frames = sprite_class().frames(sheet_key("attack", facing));
        // With one frame, phase 2 gives min(2, 1) - 1 = 0; with two frames it gives 1.
        return frames.at(static_cast<std::size_t>(std::min<int>(attack_phase, static_cast<int>(frames.size())) - 1));
    }
    return sprite_class().frames(sheet_key("walk", facing)).at(static_cast<std::size_t>(animation_i));
}

void Enemy::update(Context& context) {
    LivingObject::update(context);
    // The common update has counted the cooldown down: a ready enemy acts in
    // the very frame its cooldown runs out.
    if (move_cooldown_current > 0) return;
    if (can_attack(context, SpriteType::PLAYER)) {
        attack(context, SpriteType::PLAYER);
        return;
    }
    const auto players = context.sprites->find_by_type(SpriteType::PLAYER);
    if (players.empty() || !players.front()->position) {
        wander(context);
        return;
    }
    const Position target = *players.front()->position;

    std::vector<Point> obstacles;
    std::vector<Point> door_centers;
    for (const SpritePtr& sprite : *context.sprites) {
        if (sprite.get() == this || !sprite->position) continue;
        const SpriteType type = sprite->sprite_type();
        if (!ignored(type)) obstacles.push_back({sprite->position->x(), sprite->position->y()});
        // A placed door is an obstacle like other sprites, but its centre is also handed over
        // separately, since `move` lets creatures enter the wall there.
        if (type != SpriteType::DOOR) continue;
        if (const auto* door = dynamic_cast<const Doorway*>(sprite.get())) {
            door_centers.push_back({door->center().x(), door->center().y()});
        }
    }
    const auto actions = find_path({position->x(), position->y(), facing_number(facing)}, {target.x(), target.y()},
                                   get_border_with_obstacles(obstacles, door_centers), target_distance);
    if (actions) {
        follow(*actions, context);
    } else {
        wander(context);
    }
}

// Turns only add up in `planned` until the first step, which turns and moves at once for one
// cooldown. The rest of the way is dropped and planned afresh at the next decision.
void Enemy::follow(const std::vector<Action>& actions, Context& context) {
    Facing planned = facing;
    for (const Action& action : actions) {
        if (action.type == ActionType::TURN) {
            moving = false;
            planned = facing_from_number(*action.direction);
            continue;
        }
        // The step may still fail (the player's own tile is a melee enemy's
        // goal); it then only turns the enemy, at no cost.
        move(planned, context);
        return;
    }
    if (planned != facing) {
        moving = false;
        facing = planned;
        move_cooldown_current = move_cooldown();
    }
    // Already facing the player from the right tile: plan again next frame.
}

// A draw of 0.05 tries a step ahead, 0.25 turns and 0.6 pauses. The random turn may pick the
// present facing again, which still costs a full cooldown.
void Enemy::wander(Context& context) {
    static const std::vector<Facing> facings(ALL_FACINGS.begin(), ALL_FACINGS.end());
    moving = false;
    const double r = Random::uniform_real();
    if (r < 0.1) {
        move(facing, context);
    } else if (r < 0.3) {
        facing = Random::choice(facings);
        move_cooldown_current = move_cooldown();
    } else {
        move_cooldown_current = move_cooldown();
    }
}
