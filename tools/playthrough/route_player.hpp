#pragma once

#include <functional>
#include <map>
#include <istream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/game_constants.hpp"
#include "base/position.hpp"
#include "harness/game_harness.hpp"

class Enemy;
class Player;

// One pass through a room as the level solver found it: the tile the player
// is in at, one letter per action (U R D L a step, u r d l a push, B a bomb)
// and where the pass leaves the room ("door:ROOM" or "stair:FLOOR").
struct RouteLeg {
    std::string room;
    Position entry{0, 0};
    std::string moves;
    std::string exit;
};

struct FloorRoute {
    std::string floor;
    std::vector<RouteLeg> legs;
};

// Reads the routes that `telmarch-levels solve` prints.
std::vector<FloorRoute> read_routes(std::istream& in);

// What a floor's play cost.
struct PlayFigures {
    int frames = 0;
    int game_ms = 0;
    int rooms = 0;  // rooms entered, counting returns
    int kills = 0;
    int lives_lost = 0;
    int lives_healed = 0;
    int lowest_lives = 0;
    int arrows = 0;  // bow shots
    int swings = 0;  // sword strokes
    // Every heart picked up: the room, and the lives just before it healed.
    struct HeartTaken {
        std::string room;
        int lives = 0;
    };
    std::vector<HeartTaken> hearts_taken;
};

// The player could not go on: the text says where and why.
class RouteFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The player died: the game went back to the main menu.
class PlayerDied : public RouteFailure {
public:
    using RouteFailure::RouteFailure;
};

// Plays the shipped floors in the real game through a GameHarness with the
// keyboard, as a careful player would: it follows the solver's route action
// by action and, before each action, fights what is in the room. A saber or
// shielder that comes next to the player is struck down with the sword while
// its step's cooldown still runs; an archer in line is shot with the bow; an
// enemy the player cannot walk up to is shot from a tile in line with it;
// a lit bomb is left for a tile outside its blast. Between fights the player
// walks back to where it left the route, and stones go only where the route
// pushes them.
class RoutePlayer {
public:
    RoutePlayer(GameHarness& harness, int frame_ms = 16);

    // From the main menu: chooses the difficulty entry `entry` (0 easy,
    // 1 original, 2 hard) and waits for floor 00's first room.
    void start_from_menu(int entry);
    // Plays one floor from the room the player stands in to its stair.
    PlayFigures play(const FloorRoute& route);
    // The figures of the floor played last, so far: after a death too.
    const PlayFigures& figures() const { return figures_; }

    // Names each room as it is entered, with the frame number, on stdout.
    bool verbose = false;
    // Fights in the open, as a player new to the game does: walks straight at
    // sabers and shielders wherever they are, from a doorway too, and never
    // stands still to let a saber come.
    bool open_field = false;
    // Saves what the window shows `shot_after_ms` into each room named here
    // as FLOOR/ROOM, to shot_dir/FLOOR_ROOM.png, once.
    std::set<std::string> shot_rooms;
    std::string shot_dir;
    int shot_after_ms = 1500;
    // Reacts as a person does: strikes or shoots at an enemy no sooner than
    // this after what it reacts to (the room coming into view, the enemy
    // stepping to where it stands, an archer coming into the player's row or
    // column), and fights as the lessons teach: archers in line first, and a
    // saber struck on its step (its rhythm is known: the step that brought it
    // two tiles away is what the stroke answers). 0: the frame-perfect player.
    int reaction_ms = 0;

private:
    std::shared_ptr<Player> player() const;
    Position at() const;
    std::string room() const;
    std::vector<std::shared_ptr<Enemy>> enemies() const;

    void frame(std::vector<RawEvent> events = {}, std::set<KeyboardKey> held = {});
    // Counts a heart that left the player's tile in the frame just played.
    void note_heart_taken(const std::string& room_before, const std::vector<Position>& hearts_before);
    bool ready() const;
    void wait_ready();
    [[noreturn]] void fail(const std::string& why) const;

    bool blocked(const Position& tile, bool for_goal) const;
    // The first step of a shortest walk to a tile for which `goal` holds,
    // over free inner tiles; none when there is none or the player is there.
    std::optional<Facing> first_step(const std::function<bool(const Position&)>& goal) const;
    void walk_to(const Position& goal);

    // One round of the fight; false when nothing in the room needs the player.
    bool fight();
    bool strike(Facing towards, WeaponType weapon);
    void select(WeaponType weapon);
    bool face(Facing towards);
    bool take_heart_if_hurt();

    void step(Facing towards);
    void push(Facing towards);
    void lay_bomb();
    void leave(const RouteLeg& leg);

    GameHarness& harness_;
    int frame_ms_;
    PlayFigures figures_;
    int last_lives_ = 0;
    // How long no enemy came next to the player while some could.
    int idle_ms_ = 0;
    std::vector<std::pair<int, int>> last_places_;
    // The reacting player: the nearest any enemy has come since it last waited.
    int nearest_ = 0;
    // When the current leg began, in game time; a leg may not take forever.
    int leg_start_ms_ = 0;
    // What the reacting player has seen of each enemy of the room: where it
    // stands since when, where it stood before and since when, and since when
    // it is in line with the player (an archer's threat); game time in ms.
    struct Seen {
        std::pair<int, int> tile;
        int since_ms = 0;
        std::optional<std::pair<int, int>> before;
        int before_since_ms = 0;
        std::optional<int> in_line_since_ms;
        // Its last action (a step, a turn, a spit): it acts again one
        // cooldown after it, which a player learns as its rhythm.
        int acted_ms = 0;
        Facing facing = Facing::FACING_DOWN;
    };
    // The time the enemy's next action is due, by its rhythm.
    int next_action_ms(const Seen& s) const;
    // A free tile next to the player out of every archer's line; none when there is none.
    std::optional<Facing> out_of_line() const;
    void watch();
    bool walled(const Position& tile) const;
    // The reacting player's fight at close quarters; false when nothing there needs it.
    bool fight_reacting(const std::vector<std::shared_ptr<Enemy>>& all);
    // Whether the reacting player has had its reaction time for this enemy:
    // for a blow when it is next to the player, for a shot when in line.
    bool reacted_to(const Enemy& e, bool shot) const;
    std::map<const Enemy*, Seen> seen_;
    std::set<const void*> spits_seen_;
    std::string seen_room_;
    int clock_ms_ = 0;
    // A tile the player walks to on purpose, to shoot an archer from: coming
    // into its line there is no surprise.
    bool aiming_ = false;
    std::optional<std::pair<int, int>> watched_at_;
    std::string floor_;
    std::string shown_room_;
    int in_room_ms_ = 0;
};
