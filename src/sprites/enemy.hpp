#pragma once

#include <string>
#include <vector>

#include "sprites/living_object.hpp"
#include "util/path_finder.hpp"

// What every enemy shares: in each frame in which it is ready it strikes if
// its weapon reaches the player, else takes the first step of a shortest way
// to a tile in line with the player, and wanders when no way exists. The
// kinds differ in lives, weapon, preferred distance and pictures.
class Enemy : public LivingObject {
public:
    static constexpr double _WIDTH = 1;
    static constexpr double _HEIGHT = 1.5;
    static constexpr int _ANIMATION_LENGTH = 4;
    static constexpr double _MILISECONDS_PER_FRAME = 200;
    static constexpr double _MOVE_COOLDOWN = 400;
    // Kinds of sprite an enemy's way may lead over.
    static inline const std::vector<SpriteType> IGNORED_TYPES = {SpriteType::GHOST, SpriteType::PLAYER,
                                                                 SpriteType::ITEM};

    void update(Context& context) override;
    SpriteType sprite_type() const override { return SpriteType::ENEMY; }

    // How far from the player, in its row or column, the enemy wants to stand.
    int target_distance = 0;

protected:
    explicit Enemy(SpriteClass& sprite_class);

    double class_move_cooldown() const override { return _MOVE_COOLDOWN; }
    int animation_length() const override { return _ANIMATION_LENGTH; }
    double miliseconds_per_frame() const override { return _MILISECONDS_PER_FRAME; }
    // The walking frame, or the attack frame of the current phase.
    Picture _image() const override;

    // Loads the sheets "enemy/<kind>/walk/<facing>.png" of `walk_frames`
    // frames and, when `attack_frames` > 0, "enemy/<kind>/attack/<facing>.png";
    // sideways attack frames are half a tile wider for the swing.
    static SpriteClass::Prepare prepare_sheets(std::string kind, int walk_frames, int attack_frames);

private:
    // Follows the first step of the way, or turns on the spot at full cost.
    void follow(const std::vector<Action>& actions, Context& context);
    // No way to the player: a step ahead, a random turn or a pause.
    void wander(Context& context);
};
