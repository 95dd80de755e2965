#include "route_player.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <map>
#include <queue>
#include <sstream>

#include "main_menu/main_menu.hpp"
#include "sprites/arrow.hpp"
#include "sprites/bomb.hpp"
#include "sprites/door.hpp"
#include "sprites/enemy.hpp"
#include "sprites/enemy_archer.hpp"
#include "sprites/enemy_saber.hpp"
#include "sprites/enemy_shielder.hpp"
#include "sprites/hpup.hpp"
#include "sprites/item.hpp"
#include "sprites/player.hpp"
#include "sprites/stair.hpp"
#include "sprites/stone.hpp"
#include "sprites/weapons.hpp"

namespace {

// A shot reaches this far; from the 2nd tile on the sword cannot.
constexpr int BOW_REACH = Weapon::SHOT_RANGE;
// A fight that lasts longer than this in game time has gone wrong.
constexpr int FIGHT_LIMIT_MS = 120'000;
// Melee enemies that can reach the player but have not come for this long are hunted.
constexpr int PATIENCE_MS = 2'500;
// No room pass takes this long in game time.
constexpr int LEG_LIMIT_MS = 300'000;

// The arrow key that walks or turns the player towards a facing.
KeyboardKey key_of(Facing facing) {
    switch (facing) {
        case Facing::FACING_UP: return KeyboardKey::Up;
        case Facing::FACING_RIGHT: return KeyboardKey::Right;
        case Facing::FACING_DOWN: return KeyboardKey::Down;
        case Facing::FACING_LEFT: return KeyboardKey::Left;
    }
    return KeyboardKey::Up;
}

// The tile one step away, or nothing off the grid.
std::optional<Position> next_to(const Position& p, Facing facing) { return Weapon::get_field(p, facing, 1); }

// Steps along rows and columns, not diagonals: 1 means directly beside, while a diagonal neighbour
// is already 2 apart.
int tiles_apart(const Position& a, const Position& b) { return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()); }

// Capitals (steps) and small letters (pushes) give the same facing. Whatever is not listed comes
// out as left, so a caller has to sort out 'B' before asking.
Facing facing_of(char move) {
    switch (move) {
        case 'U':
        case 'u': return Facing::FACING_UP;
        case 'R':
        case 'r': return Facing::FACING_RIGHT;
        case 'D':
        case 'd': return Facing::FACING_DOWN;
        default: return Facing::FACING_LEFT;
    }
}

std::string tile_text(const Position& p) {
    std::ostringstream text;
    text << "(" << p.x() << ", " << p.y() << ")";
    return text.str();
}

// The way from `from` to `to` when they share a row or column, with the distance.
std::optional<std::pair<Facing, int>> in_line(const Position& from, const Position& to) {
    const int distance = tiles_apart(from, to);
    for (const Facing facing : ALL_FACINGS) {
        const Step step = step_of(facing);
        // From (3, 4) to (6, 4) the distance is 3 and only the unit step (1, 0) times 3 fits. From
        // (3, 4) to (5, 5) it is also 3, but no unit step times 3 gives (2, 1), so the tiles are
        // not in line. Distance 0 is shut out because it would fit every facing.
        if (distance > 0 && to.x() - from.x() == step.dx * distance && to.y() - from.y() == step.dy * distance) {
            return std::make_pair(facing, distance);
        }
    }
    return std::nullopt;
}

// Serves the printed messages only; whatever is neither archer nor shielder is reported as a
// saber.
const char* kind_of(const Enemy& e) {
    if (dynamic_cast<const EnemyArcher*>(&e)) return "archer";
    if (dynamic_cast<const EnemyShielder*>(&e)) return "shielder";
    return "saber";
}

}  // namespace

// Reads lines such as "floor 01" and "leg room21 3 4 UUrB door:room22". A leg belongs to the
// latest floor line; legs before the first floor and lines with another first word are skipped.
std::vector<FloorRoute> read_routes(std::istream& in) {
    std::vector<FloorRoute> routes;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "floor") {
            routes.emplace_back();
            words >> routes.back().floor;
        } else if (kind == "leg" && !routes.empty()) {
            RouteLeg leg;
            int x = 0;
            int y = 0;
            words >> leg.room >> x >> y >> leg.moves >> leg.exit;
            // One check covers all five fields, since a missing word or a coordinate that is not a
            // number leaves the stream failed for the reads after it. Extra words at the end go
            // unnoticed.
            if (!words) throw std::runtime_error("Unreadable route line: " + line);
            leg.entry = Position(x, y);
            routes.back().legs.push_back(leg);
        }
    }
    return routes;
}

RoutePlayer::RoutePlayer(GameHarness& harness, int frame_ms) : harness_(harness), frame_ms_(frame_ms) {}

std::shared_ptr<Player> RoutePlayer::player() const {
    auto players = harness_.sprites().of_class<Player>();
    // Null means that no player sprite exists, which frame takes as a death.
    return players.empty() ? nullptr : players.front();
}

// Needs a living player. It returns a copy, so a position kept from before a frame can be compared
// with the one after it.
Position RoutePlayer::at() const { return *player()->position; }

std::string RoutePlayer::room() const { return harness_.game().current_room->name; }

std::vector<std::shared_ptr<Enemy>> RoutePlayer::enemies() const { return harness_.sprites().of_class<Enemy>(); }

// Throws in every case, and callers lean on that: they use pointers and optionals right after a
// check that ends here. The text must cope with a missing player, as the time limit in frame is
// tested before the death.
void RoutePlayer::fail(const std::string& why) const {
    std::ostringstream text;
    text << "floor " << harness_.game().current_floor->name << ", " << room();
    if (auto p = player()) text << " at " << tile_text(*p->position) << " with " << p->lifes << " lives";
    text << ", frame " << figures_.frames << ": " << why;
    throw RouteFailure(text.str());
}

void RoutePlayer::frame(std::vector<RawEvent> events, std::set<KeyboardKey> held) {
    const std::string room_before = room();
    const auto enemies_before = enemies().size();
    static const bool trace = std::getenv("ROUTE_TRACE") != nullptr;
    if (trace) {
        std::cout << "  f" << figures_.frames << " " << room_before << " p" << tile_text(at()) << " cd "
                  << player()->move_cooldown_current << " f" << static_cast<int>(player()->facing) << " keys";
        for (auto k : held) std::cout << " " << static_cast<int>(k);
        for (auto& e : events) std::cout << " ev" << static_cast<int>(e.key);
        for (const auto& e : enemies()) {
            std::cout << " | " << kind_of(*e) << tile_text(*e->position) << "/" << e->lifes << " cd "
                      << e->move_cooldown_current << " f" << static_cast<int>(e->facing);
        }
        std::cout << std::endl;
    }
    std::vector<Position> hearts;
    for (const auto& h : harness_.sprites().of_class<Hpup>()) hearts.push_back(*h->position);
    harness_.step(std::move(events), std::move(held), frame_ms_);
    note_heart_taken(room_before, hearts);
    ++figures_.frames;
    figures_.game_ms += frame_ms_;
    if (!shot_rooms.empty() && harness_.game().current_room) {
        const std::string here = harness_.game().current_floor->name + "/" + room();
        in_room_ms_ = here == shown_room_ ? in_room_ms_ + frame_ms_ : 0;
        shown_room_ = here;
        if (in_room_ms_ >= shot_after_ms && shot_rooms.erase(here)) {
            std::string file = here;
            std::replace(file.begin(), file.end(), '/', '_');
            harness_.render_context->screen.save_png(shot_dir + "/" + file + ".png");
            if (verbose) std::cout << "frame " << figures_.frames << ": saved " << file << ".png" << std::endl;
        }
    }
    if (verbose && harness_.game().current_floor->name != "main_menu" && player() && room() == room_before &&
        enemies().size() < enemies_before) {
        std::cout << "frame " << figures_.frames << ": " << room() << " enemy beaten, " << enemies().size() << " left"
                  << std::endl;
    }
    if (figures_.game_ms - leg_start_ms_ > LEG_LIMIT_MS) fail("stuck: the room pass takes too long");
    if (harness_.game().current_floor->name == "main_menu" || !player()) {
        ++figures_.lives_lost;  // the last blow
        throw PlayerDied("the player died in " + floor_ + "/" + room_before + " at frame " +
                         std::to_string(figures_.frames));
    }
    if (room() == room_before && enemies().size() < enemies_before) {
        figures_.kills += static_cast<int>(enemies_before - enemies().size());
    }
    const int lives = player()->lifes;
    if (verbose && lives != last_lives_) {
        std::cout << "frame " << figures_.frames << ": " << room() << " at " << tile_text(at()) << " lives "
                  << last_lives_ << " -> " << lives << ";";
        for (const auto& e : enemies()) {
            std::cout << " " << kind_of(*e) << tile_text(*e->position) << "/" << e->lifes;
        }
        std::cout << std::endl;
    }
    if (lives < last_lives_) figures_.lives_lost += last_lives_ - lives;
    if (lives > last_lives_) figures_.lives_healed += lives - last_lives_;
    figures_.lowest_lives = std::min(figures_.lowest_lives, lives);
    last_lives_ = lives;
    clock_ms_ += frame_ms_;
    watch();
}

bool RoutePlayer::walled(const Position& tile) const {
    if (is_border(tile)) return true;
    for (const auto& s : harness_.sprites().find_by_pos(tile)) {
        if (dynamic_cast<const Stone*>(s.get()) || dynamic_cast<const BreakableStone*>(s.get()) ||
            dynamic_cast<const MovableStone*>(s.get())) {
            return true;
        }
    }
    return false;
}

void RoutePlayer::watch() {
    if (reaction_ms <= 0) return;
    const std::string here_room = harness_.game().current_floor->name + "/" + room();
    if (here_room != seen_room_) {
        // A new room: everything in it is seen for the first time now.
        seen_.clear();
        seen_room_ = here_room;
        aiming_ = false;
    }
    const Position me = at();
    // Coming into an archer's line on the way to a shooting tile is the plan, no surprise.
    const bool moved = watched_at_ != me.pair();
    const bool planned = aiming_ && moved;
    if (moved) aiming_ = false;
    watched_at_ = me.pair();
    std::map<const Enemy*, Seen> now;
    for (const auto& e : enemies()) {
        const auto old = seen_.find(e.get());
        const auto tile = e->position->pair();
        Seen s;
        if (old == seen_.end()) {
            s.tile = tile;
            s.since_ms = clock_ms_;
            s.acted_ms = clock_ms_;
            s.facing = e->facing;
        } else {
            s = old->second;
            if (s.tile != tile) {
                s.before = s.tile;
                s.before_since_ms = s.since_ms;
                s.tile = tile;
                s.since_ms = clock_ms_;
                s.acted_ms = clock_ms_;
            }
            if (s.facing != e->facing) s.facing = e->facing, s.acted_ms = clock_ms_;
        }
        const auto line = in_line(me, *e->position);
        if (!line || line->second > BOW_REACH) {
            s.in_line_since_ms.reset();
        } else if (!s.in_line_since_ms) {
            s.in_line_since_ms = planned && old != seen_.end() ? clock_ms_ - reaction_ms : clock_ms_;
        }
        now[e.get()] = s;
    }
    // A spit starts on its archer's tile: the archer has just acted.
    std::set<const void*> spits;
    for (const auto& spit : harness_.sprites().of_class<SpitArrow>()) {
        spits.insert(spit.get());
        if (spits_seen_.count(spit.get())) continue;
        for (auto& [enemy, s] : now)
            if (s.tile == spit->position->pair()) s.acted_ms = clock_ms_;
    }
    spits_seen_ = std::move(spits);
    seen_ = std::move(now);
}

int RoutePlayer::next_action_ms(const Seen& s) const {
    const int beat = static_cast<int>(Enemy::_MOVE_COOLDOWN);
    const int beats = std::max(1, (clock_ms_ - s.acted_ms + beat - 1) / beat);
    return s.acted_ms + beats * beat;
}

std::optional<Facing> RoutePlayer::out_of_line() const {
    const Position here = at();
    for (const Facing w : ALL_FACINGS) {
        const auto n = next_to(here, w);
        if (!n || blocked(*n, false) || is_door_center(harness_.sprites(), *n)) continue;
        bool safe = true;
        for (const auto& e : enemies()) {
            const auto line = in_line(*n, *e->position);
            if (dynamic_cast<const EnemyArcher*>(e.get()) && line && line->second <= BOW_REACH) safe = false;
            if (dynamic_cast<const EnemySaber*>(e.get()) && tiles_apart(*n, *e->position) <= 1) safe = false;
        }
        if (safe) return w;
    }
    return std::nullopt;
}

bool RoutePlayer::reacted_to(const Enemy& e, bool shot) const {
    if (reaction_ms <= 0) return true;
    const auto found = seen_.find(&e);
    if (found == seen_.end()) return false;
    const Seen& s = found->second;
    if (shot) return s.in_line_since_ms && clock_ms_ - *s.in_line_since_ms >= reaction_ms;
    if (clock_ms_ - s.since_ms >= reaction_ms) return true;
    // The saber's rhythm: it steps every cooldown, so a player who saw it
    // arrive two tiles away strikes on its next step, when only one tile
    // leads from there to the player.
    if (!dynamic_cast<const EnemySaber*>(&e) || !s.before) return false;
    const Position me = at();
    const Position before(s.before->first, s.before->second);
    if (tiles_apart(me, before) != 2 || clock_ms_ - s.before_since_ms < reaction_ms) return false;
    int ways = 0;
    for (const Facing w : ALL_FACINGS) {
        const auto n = next_to(me, w);
        if (n && tiles_apart(*n, before) == 1 && !walled(*n)) ++ways;
    }
    return ways == 1;
}

bool RoutePlayer::fight_reacting(const std::vector<std::shared_ptr<Enemy>>& all) {
    const Position here = at();
    bool waiting = false;
    const auto beside = [&](const Enemy& e) -> std::optional<Facing> {
        for (const Facing w : ALL_FACINGS) {
            if (next_to(here, w) == *e.position) return w;
        }
        return std::nullopt;
    };
    // A saber next to the player strikes next: the sword first.
    for (const auto& e : all) {
        const auto w = beside(*e);
        if (!w || !dynamic_cast<const EnemySaber*>(e.get())) continue;
        if (!reacted_to(*e, false)) waiting = true;
        else if (strike(*w, WeaponType::SWORD)) return true;
    }
    // Then archers in line, before they shoot again.
    for (const auto& e : all) {
        const auto line = in_line(here, *e->position);
        if (!dynamic_cast<const EnemyArcher*>(e.get()) || !line || line->second < 2 || line->second > BOW_REACH) {
            continue;
        }
        if (!reacted_to(*e, true)) {
            waiting = true;
            continue;
        }
        // Strike first when the arrow lands before the archer's next spit is
        // due; else step out of its row, as the lesson says.
        const bool bow = player()->selected_weapon->weapon_type == WeaponType::BOW;
        const int lands = clock_ms_ + frame_ms_ + (bow ? 0 : static_cast<int>(Player::_MOVE_COOLDOWN)) +
                          (player()->facing == line->first ? 0 : frame_ms_) +
                          line->second * static_cast<int>(Arrow::_MILISECONDS_PER_TILE);
        if (lands >= next_action_ms(seen_.at(e.get())) && ready()) {
            if (const auto aside = out_of_line()) {
                frame({}, {key_of(*aside)});
                return true;
            }
        }
        if (strike(line->first, WeaponType::BOW)) return true;
    }
    // Then whatever else stands next to the player.
    for (const auto& e : all) {
        const auto w = beside(*e);
        if (!w) continue;
        if (!reacted_to(*e, false)) waiting = true;
        else if (strike(*w, WeaponType::SWORD)) return true;
    }
    if (!waiting) return false;
    // Not yet seen for long enough: the player stands, as it takes it in.
    frame();
    return true;
}

// A heart counts as taken when one lay on the player's present tile before the step and none lies
// there now. A death or a change of room ends the check first, since the old positions then mean
// nothing.
void RoutePlayer::note_heart_taken(const std::string& room_before, const std::vector<Position>& hearts_before) {
    if (!player() || harness_.game().current_floor->name == "main_menu" || room() != room_before) return;
    const Position here = at();
    if (std::find(hearts_before.begin(), hearts_before.end(), here) == hearts_before.end()) return;
    for (const auto& h : harness_.sprites().of_class<Hpup>()) {
        if (*h->position == here) return;
    }
    figures_.hearts_taken.push_back({room_before, last_lives_});
    if (verbose) {
        std::cout << "frame " << figures_.frames << ": heart taken in " << room_before << " with " << last_lives_
                  << " lives" << std::endl;
    }
}

// The update counts the cooldown down before the input is read.
bool RoutePlayer::ready() const { return player()->move_cooldown_current <= frame_ms_; }

// With 16 ms frames a cooldown of 40 runs through 24 to 8, which is ready: the next update uses it
// up before reading the key. Enemies move during these frames, so what was seen before the call
// may be out of date after it.
void RoutePlayer::wait_ready() {
    while (!ready()) frame();
}

// Tells the path search where not to tread. for_goal lifts the ban on stairs and lit bombs only;
// borders, stones, enemies and a bomb's blast stay closed even for a goal. Route steps press their
// key without asking here, which is how the player gets onto stairs and door centres.
bool RoutePlayer::blocked(const Position& tile, bool for_goal) const {
    if (is_border(tile)) return true;
    const Sprites& sprites = harness_.sprites();
    for (const auto& s : sprites.find_by_pos(tile)) {
        if (dynamic_cast<const Stone*>(s.get()) || dynamic_cast<const BreakableStone*>(s.get()) ||
            dynamic_cast<const MovableStone*>(s.get()) || dynamic_cast<const Enemy*>(s.get())) {
            return true;
        }
        // A stair would end the floor, and lit bombs are no place to stand.
        if (!for_goal && (dynamic_cast<const Stair*>(s.get()) || dynamic_cast<const DetonatingBomb*>(s.get()))) {
            return true;
        }
    }
    // Keep out of the blast of a lit bomb, unless already in it.
    const Position here = at();
    for (const auto& bomb : sprites.of_class<DetonatingBomb>()) {
        // Judged from where the player stands now: once it is inside the blast, the blast's other
        // tiles open up. Without that, lay_bomb could find no path out.
        if (bomb->reaches(tile) && !bomb->reaches(here)) return true;
    }
    return false;
}

// Breadth-first search that gives only the first step of a shortest path. Callers ask again after
// each step, because enemies and bombs change the map. Nothing comes back both when no path exists
// and when the player already stands on a goal, so a caller must know which case it has.
std::optional<Facing> RoutePlayer::first_step(const std::function<bool(const Position&)>& goal) const {
    const Position from = at();
    if (goal(from)) return std::nullopt;
    std::map<std::pair<int, int>, Facing> first;
    std::queue<Position> todo;
    todo.push(from);
    // Marks the start as visited. Its facing is a mere filler, since the start's neighbours take
    // their own direction below.
    first.emplace(from.pair(), Facing::FACING_UP);
    while (!todo.empty()) {
        const Position p = todo.front();
        todo.pop();
        for (const Facing w : ALL_FACINGS) {
            const auto n = next_to(p, w);
            if (!n || first.count(n->pair())) continue;
            const bool is_goal = goal(*n);
            if (blocked(*n, is_goal)) continue;
            // Each tile inherits the direction its path left the start by: on a path right, up, up
            // all three tiles carry right, so the answer is at hand when the goal turns up.
            const Facing f = p == from ? w : first.at(p.pair());
            if (is_goal) return f;
            first.emplace(n->pair(), f);
            todo.push(*n);
        }
    }
    return std::nullopt;
}

// Goes one tile per round and lets fight act first each time, so the path is searched afresh from
// wherever the fight left the player. Time spent fighting counts towards the limit.
void RoutePlayer::walk_to(const Position& goal) {
    const int start = figures_.game_ms;
    while (at() != goal) {
        if (figures_.game_ms - start > FIGHT_LIMIT_MS) fail("cannot get back to " + tile_text(goal));
        if (fight()) continue;
        const auto f = first_step([&](const Position& p) { return p == goal; });
        if (!f) {
            frame();  // an enemy or a drop may be in the way for a moment
            continue;
        }
        wait_ready();
        frame({}, {key_of(*f)});
    }
}

// Presses E until the wanted weapon comes up, waiting out the cooldown before each press. No frame
// passes if it is already in hand.
void RoutePlayer::select(WeaponType weapon) {
    while (player()->selected_weapon->weapon_type != weapon) {
        wait_ready();
        frame({RawEvent::key_down(KeyboardKey::E)});
    }
}

// A true result may have cost a step: on a free tile the player now stands one further on, and
// positions the caller took earlier are stale.
bool RoutePlayer::face(Facing towards) {
    if (player()->facing == towards) return true;
    const auto ahead = next_to(at(), towards);
    if (!ahead) return false;
    // Against an occupied tile a step only turns; onto a free one it walks,
    // which leaves the player facing the same way, but never out of the room
    // or down a stair.
    const bool occupied = !harness_.sprites().find_by_type_and_pos(SpriteType::ENEMY, *ahead).empty() ||
                          !harness_.sprites().find_by_type_and_pos(SpriteType::STATIC, *ahead).empty();
    // Occupied is asked first because blocked also refuses enemies and stones, and against those
    // the key is a harmless turn. Without it the player could not turn towards an enemy beside it.
    if (!occupied && blocked(*ahead, false)) return false;
    wait_ready();
    frame({}, {key_of(towards)});
    return player()->facing == towards;
}

// The order counts: swapping and turning can each start a cooldown, so it is waited out again
// before the attack key. True means that the key was pressed, not that anything was hit; after
// false the weapon may still have been changed.
bool RoutePlayer::strike(Facing towards, WeaponType weapon) {
    select(weapon);
    if (!face(towards)) return false;
    wait_ready();
    if (verbose) {
        std::cout << "frame " << figures_.frames << ": " << (weapon == WeaponType::SWORD ? "strike" : "shoot") << " "
                  << static_cast<int>(towards) << " from " << tile_text(at()) << ";";
        for (const auto& e : enemies()) {
            std::cout << " " << kind_of(*e) << tile_text(*e->position) << "/" << e->lifes << " cd "
                      << e->move_cooldown_current << " f" << static_cast<int>(e->facing);
        }
        std::cout << std::endl;
    }
    frame({RawEvent::key_down(KeyboardKey::Space)});
    if (weapon == WeaponType::SWORD) ++figures_.swings;
    else ++figures_.arrows;
    return true;
}

bool RoutePlayer::take_heart_if_hurt() {
    auto p = player();
    // Hearts are left alone until at least two lives are missing: with a maximum of 8, the player
    // goes for one at 6 or fewer.
    if (p->lifes > p->max_lifes - 2) return false;
    std::vector<Position> hearts;
    for (const auto& h : harness_.sprites().of_class<Hpup>()) hearts.push_back(*h->position);
    if (hearts.empty()) return false;
    const auto is_heart = [&](const Position& t) { return std::find(hearts.begin(), hearts.end(), t) != hearts.end(); };
    // Needs its own case, as first_step gives nothing for a player already on a goal and the heart
    // would seem out of reach.
    if (is_heart(at())) {
        frame();  // taken at the start of the next update
        return true;
    }
    const auto f = first_step(is_heart);
    if (!f) return false;
    wait_ready();
    frame({}, {key_of(*f)});
    return true;
}

bool RoutePlayer::fight() {
    const auto all = enemies();
    if (all.empty()) {
        idle_ms_ = 0;
        return take_heart_if_hurt();
    }
    const Position here = at();
    // Patience runs only while no enemy moves: one that walks is on its way.
    std::vector<std::pair<int, int>> places;
    for (const auto& e : all) places.push_back(e->position->pair());
    if (reaction_ms > 0) {
        // A person loses patience with enemies that mill about without coming
        // nearer: only one that comes closer than any has been keeps it waiting.
        int nearest = std::numeric_limits<int>::max();
        for (const auto& e : all) nearest = std::min(nearest, tiles_apart(*e->position, here));
        if (places != last_places_ && nearest < nearest_) idle_ms_ = 0;
        nearest_ = nearest;
    } else if (places != last_places_) {
        idle_ms_ = 0;
    }
    last_places_ = places;
    if (reaction_ms > 0 && fight_reacting(all)) {
        idle_ms_ = 0;
        return true;
    }

    // Next to the player: the sword, while the enemy's own cooldown still runs.
    for (const auto& e : all) {
        for (const Facing w : ALL_FACINGS) {
            if (next_to(here, w) == *e->position) {
                idle_ms_ = 0;
                strike(w, WeaponType::SWORD);
                return true;
            }
        }
    }

    // A saber one step from striking distance: stand still with the sword
    // ready, since any step, swap or shot now would still be cooling down
    // when it arrives, and it would strike first.
    const bool saber_near = std::any_of(all.begin(), all.end(), [&](const std::shared_ptr<Enemy>& e) {
        return dynamic_cast<const EnemySaber*>(e.get()) && tiles_apart(*e->position, here) == 2;
    });
    if (saber_near && !open_field && idle_ms_ < PATIENCE_MS) {
        idle_ms_ += frame_ms_;
        frame();
        return true;
    }
    const bool melee_left = std::any_of(all.begin(), all.end(), [](const std::shared_ptr<Enemy>& e) {
        return !dynamic_cast<const EnemyArcher*>(e.get());
    });
    const bool archer_in_line = std::any_of(all.begin(), all.end(), [&](const std::shared_ptr<Enemy>& e) {
        const auto line = in_line(here, *e->position);
        return dynamic_cast<const EnemyArcher*>(e.get()) && line && line->second <= BOW_REACH;
    });
    if (melee_left && !archer_in_line && player()->selected_weapon->weapon_type != WeaponType::SWORD) {
        select(WeaponType::SWORD);
        return true;
    }

    // Where the player can walk up to each enemy, and where it can shoot it from.
    std::vector<std::shared_ptr<Enemy>> walkable;
    std::vector<std::shared_ptr<Enemy>> out_of_reach;
    for (const auto& e : all) {
        const Position ep = *e->position;
        const auto beside = [&](const Position& t) { return tiles_apart(t, ep) == 1; };
        (first_step(beside) ? walkable : out_of_reach).push_back(e);
    }

    // An archer in line within the bow's reach: shoot it before it shoots.
    for (const auto& e : all) {
        if (!std::dynamic_pointer_cast<EnemyArcher>(e)) continue;
        const auto line = in_line(here, *e->position);
        if (line && line->second <= BOW_REACH && strike(line->first, WeaponType::BOW)) {
            idle_ms_ = 0;
            return true;
        }
    }
    // Enemies no walk leads to (archers on islands, foes behind stones): shoot
    // them from a tile in line, over the stones.
    const auto shot_at = [&](const std::vector<std::shared_ptr<Enemy>>& targets) {
        return [&targets](const Position& t) {
            for (const auto& e : targets) {
                const auto line = in_line(t, *e->position);
                if (line && line->second >= 2 && line->second <= BOW_REACH) return true;
            }
            return false;
        };
    };
    if (!out_of_reach.empty()) {
        for (const auto& e : out_of_reach) {
            const auto line = in_line(here, *e->position);
            if (!line || line->second < 2 || line->second > BOW_REACH) continue;
            if (!reacted_to(*e, true)) {
                frame();  // seen in line only just now
                return true;
            }
            if (strike(line->first, WeaponType::BOW)) return true;
        }
        if (walkable.empty()) {
            const auto f = first_step(shot_at(out_of_reach));
            if (!f) return false;  // nothing to do about them from here
            wait_ready();
            aiming_ = true;
            frame({}, {key_of(*f)});
            return true;
        }
    }
    if (walkable.empty()) return false;

    // Archers keep their distance: go to a tile in line with one.
    std::vector<std::shared_ptr<Enemy>> archers;
    for (const auto& e : walkable) {
        if (std::dynamic_pointer_cast<EnemyArcher>(e)) archers.push_back(e);
    }
    if (!archers.empty() && archers.size() == walkable.size()) {
        if (const auto f = first_step(shot_at(archers))) {
            wait_ready();
            aiming_ = true;
            frame({}, {key_of(*f)});
            return true;
        }
    }

    // Sabers and shielders come to the player; wait for them with the sword
    // ready, and go for them only when they do not come. In the open the
    // player goes for them at once.
    select(WeaponType::SWORD);
    if (!open_field && idle_ms_ < PATIENCE_MS) {
        idle_ms_ += frame_ms_;
        frame();
        return true;
    }
    const auto beside_any = [&](const Position& t) {
        for (const auto& e : walkable) {
            if (tiles_apart(t, *e->position) == 1) return true;
        }
        return false;
    };
    if (const auto f = first_step(beside_any)) {
        wait_ready();
        frame({}, {key_of(*f)});
        return true;
    }
    frame();
    return true;
}

void RoutePlayer::step(Facing towards) {
    const Position from = at();
    const auto target = next_to(from, towards);
    if (!target) fail("the route steps off the grid");
    for (int guard = 0; at() == from; ++guard) {
        // Counts rounds, not frames, and a round may take several frames: at 16 ms it gives up
        // after 7500 rounds, which is 120 seconds of game time or more.
        if (guard * frame_ms_ > FIGHT_LIMIT_MS) fail("cannot step to " + tile_text(*target));
        if (fight()) {
            // Back to the starting tile even if the fight ended on the target; otherwise the loop
            // would take the fight's move for the route's step.
            if (at() != from) walk_to(from);
            continue;
        }
        wait_ready();
        frame({}, {key_of(towards)});
        if (at() != from && at() != *target)
            fail("stepped to " + tile_text(at()) + " instead of " + tile_text(*target));
    }
}

// Moves the stone but not the player. With the player in column 3 and the stone in column 4, a
// push right leaves the stone in column 5 and the player in 3; following it takes a capital letter
// in the route.
void RoutePlayer::push(Facing towards) {
    const Position from = at();
    const auto stone_tile = next_to(from, towards);
    const auto beyond = stone_tile ? next_to(*stone_tile, towards) : std::nullopt;
    if (!beyond) fail("the route pushes a stone off the grid");
    std::shared_ptr<MovableStone> stone;
    for (const auto& s : harness_.sprites().of_class<MovableStone>()) {
        if (*s->position == *stone_tile) stone = s;
    }
    if (!stone) fail("no movable stone at " + tile_text(*stone_tile) + " to push");
    // The stone itself is held and watched, as a key press may only turn the player or come to
    // nothing.
    for (int guard = 0; *stone->position == *stone_tile; ++guard) {
        if (guard * frame_ms_ > FIGHT_LIMIT_MS) fail("cannot push the stone at " + tile_text(*stone_tile));
        if (fight()) continue;
        if (at() != from) {
            walk_to(from);
            continue;
        }
        // A drop where the stone must go stops it: pick it up first.
        const auto items = harness_.sprites().find_by_type_and_pos(SpriteType::ITEM, *beyond);
        if (!items.empty() && std::all_of(items.begin(), items.end(), [](const SpritePtr& s) {
                return dynamic_cast<const Item*>(s.get()) != nullptr;
            })) {
            // The path leads round the stone, and the next round brings the player back to its
            // pushing place before it tries again.
            walk_to(*beyond);
            frame();
            continue;
        }
        wait_ready();
        frame({}, {key_of(towards)});
    }
    if (*stone->position != *beyond) fail("the stone went to " + tile_text(*stone->position));
    if (at() != from) fail("the player moved while pushing");
}

void RoutePlayer::lay_bomb() {
    const auto count = player()->bomb_count;
    if (count < 1) fail("no bomb to lay");
    // Presses until the count changes, since the number of bombs is the sign that the key was
    // taken.
    while (player()->bomb_count == count) {
        wait_ready();
        frame({RawEvent::key_down(KeyboardKey::Q)});
    }
    std::shared_ptr<DetonatingBomb> laid;
    for (const auto& bomb : harness_.sprites().of_class<DetonatingBomb>()) {
        // Looked up while the player still stands where it laid the bomb, to tell it from others
        // that may be lit in the room.
        if (*bomb->position == at()) laid = bomb;
    }
    if (!laid) fail("the bomb is not on the player's tile");
    const auto safe = [&](const Position& t) { return !laid->reaches(t); };
    while (!safe(at())) {
        if (fight()) continue;
        const auto f = first_step(safe);
        if (!f) fail("no way out of the bomb's blast");
        wait_ready();
        frame({}, {key_of(*f)});
    }
    // Waits until no lit bomb is left, fighting meanwhile, so the route's next move meets the room
    // after the blast. The player is not led back here; play does that before the next letter.
    while (!harness_.sprites().of_class<DetonatingBomb>().empty()) {
        if (!fight()) frame();
    }
}

// Exits read "door:room22", "stair:01" or "stair:exit": the part before the colon says which
// change to wait for, the part after it where it must lead.
void RoutePlayer::leave(const RouteLeg& leg) {
    const std::string floor = harness_.game().current_floor->name;
    const std::string exit_kind = leg.exit.substr(0, leg.exit.find(':'));
    const std::string target = leg.exit.substr(leg.exit.find(':') + 1);
    // The step onto the door's centre or the stair is the leg's last letter;
    // the change happens in one of the next frames.
    for (int i = 0; i < 10; ++i) {
        // The end of the game brings no new room or floor, so this returns before the checks and
        // the room count below.
        if (exit_kind == "stair" && target == "exit" && !harness_.game().running) return;
        if (exit_kind == "stair" && harness_.game().current_floor->name != floor) break;
        if (exit_kind == "door" && room() != leg.room) break;
        frame();
    }
    // The loop stops at any change of room, or after ten frames without one; only this comparison
    // tells whether it was the right one.
    if (exit_kind == "door" && room() != target) fail("the door did not lead to " + target);
    if (exit_kind == "stair" && harness_.game().current_floor->name != target)
        fail("the stair did not lead to floor " + target);
    ++figures_.rooms;
    if (verbose) {
        std::cout << "frame " << figures_.frames << ": " << harness_.game().current_floor->name << "/" << room()
                  << std::endl;
    }
}

// Steps the harness directly instead of through frame, which would take the main menu for a death.
void RoutePlayer::start_from_menu(int entry) {
    last_lives_ = 0;
    const auto menu = [&] {
        auto menus = harness_.sprites().of_class<MainMenu>();
        if (menus.empty()) throw RouteFailure("the game does not show the main menu");
        return menus.front();
    };
    // A held arrow moves the selection once; the menu then waits its cooldown.
    for (int guard = 0; menu()->selected != entry; ++guard) {
        if (guard > 50) throw RouteFailure("the menu does not select entry " + std::to_string(entry));
        harness_.step({}, {KeyboardKey::Down}, frame_ms_);
        // Lets go of the key for 15 frames, 240 ms at 16 ms each, so the next press counts as a
        // new one. Going from entry 0 to 2 takes two rounds.
        harness_.hold({}, 15, frame_ms_);
    }
    harness_.hold({}, 15, frame_ms_);  // the menu's own start-up cooldown
    harness_.step({RawEvent::key_down(KeyboardKey::Space)}, {}, frame_ms_);
    for (int i = 0; i < 120 && harness_.game().current_floor->name != "00"; ++i) harness_.step({}, {}, frame_ms_);
    if (harness_.game().current_floor->name != "00") throw RouteFailure("the menu did not start floor 00");
}

PlayFigures RoutePlayer::play(const FloorRoute& route) {
    // Each attempt starts with fresh figures, so a floor played again after a death does not carry
    // over the earlier losses.
    figures_ = PlayFigures{};
    floor_ = route.floor;
    if (harness_.game().current_floor->name != route.floor) fail("the route is for floor " + route.floor);
    last_lives_ = player()->lifes;
    figures_.lowest_lives = last_lives_;
    figures_.rooms = 1;
    idle_ms_ = 0;
    for (const RouteLeg& leg : route.legs) {
        if (room() != leg.room) fail("the route expects " + leg.room);
        if (at() != leg.entry) fail("the route expects the player at " + tile_text(leg.entry));
        leg_start_ms_ = figures_.game_ms;
        // The tile the route has reached so far. Fights may pull the player away from it, and it
        // is the place to return to before the next letter.
        Position on_route = leg.entry;
        for (std::size_t i = 0; i < leg.moves.size(); ++i) {
            const char move = leg.moves[i];
            const bool last = i + 1 == leg.moves.size();
            // In at a door: fight from its centre first. Its one inner
            // neighbour is where the route's first step leads, whichever way
            // the fight took the player.
            if (i == 0 && is_door_center(harness_.sprites(), at()) && !last && move != 'B' &&
                std::isupper(static_cast<unsigned char>(move))) {
                while (fight()) {}
                const auto inside = next_to(leg.entry, facing_of(move));
                if (!inside) fail("the route steps off the grid");
                // If the fight led into the room, going back to the door centre would be a detour,
                // so the player walks straight to the first step's target. Either way it ends on
                // the same tile.
                if (at() == leg.entry) {
                    step(facing_of(move));
                } else {
                    walk_to(*inside);
                }
                on_route = at();
                continue;
            }
            if (at() != on_route) walk_to(on_route);
            switch (move) {
                case 'U':
                case 'R':
                case 'D':
                case 'L':
                    if (last) {
                        // The way out: a door's centre or a stair, on no account a detour.
                        while (fight()) {}
                        // step is not used for the way out: it would fight again and could walk
                        // back after the key press, while the player may already be in another
                        // room.
                        if (at() != on_route) walk_to(on_route);
                        wait_ready();
                        frame({}, {key_of(facing_of(move))});
                        if (at() == on_route) fail("cannot step out of the room");
                    } else {
                        step(facing_of(move));
                    }
                    on_route = at();
                    break;
                case 'u':
                case 'r':
                case 'd':
                // Neither a push nor a bomb changes on_route: the player is expected on the same
                // tile for the next letter.
                case 'l': push(facing_of(move)); break;
                case 'B': lay_bomb(); break;
                default: fail(std::string("unknown move ") + move);
            }
        }
        leave(leg);
    }
    return figures_;
}
