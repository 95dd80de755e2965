#include "level/fairness.hpp"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "level/grid.hpp"
#include "level/solve.hpp"

namespace level {

const std::vector<std::string> FAIRNESS_RULES = {"arrival-distance", "first-fight",    "heart-spacing", "late-heart",
                                                 "unique-layout",    "drops-in-reach", "archer-in-line"};
const std::string ARCHERS_LESSON = "lesson_archers";

namespace {

constexpr int MAX_ENEMIES_BETWEEN_HEARTS = 8;
constexpr std::size_t MAX_STONE_STATES = 300000;
// An archer's spit flies this many tiles (the game's SpitBow), over stones:
// within it, a player in the archer's row or column is hit before it can
// strike back or step aside, unless it knows to look for archers in line.
constexpr int SPIT_REACH = 4;

using Visits = std::optional<std::vector<std::pair<std::string, Tile>>>;
// Whether a floor before this one has taught archers in line already.
struct Taught {
    bool archers_in_line = false;
};
using Rule = std::function<std::vector<std::string>(const std::string&, const std::vector<const Room*>&, const Visits&,
                                                    const Taught&)>;

std::vector<const Room*> by_name_order(const std::vector<const Room*>& rooms) {
    std::vector<const Room*> out = rooms;
    std::stable_sort(out.begin(), out.end(), [](const Room* a, const Room* b) { return a->name < b->name; });
    return out;
}

const Room* named(const std::vector<const Room*>& rooms, const std::string& name) {
    const Room* found = nullptr;
    for (const Room* r : rooms)
        if (r->name == name) found = r;
    return found;
}

std::vector<std::string> arrival_distance(const std::string& floor, const std::vector<const Room*>& rooms,
                                          const Visits&, const Taught&) {
    std::vector<std::string> out;
    for (const Room* r : by_name_order(rooms)) {
        std::vector<std::pair<std::string, Tile>> spots;
        for (const Thing& d : r->doors)
            spots.emplace_back("the arrival tile " + show(d.centre) + " of the " + d.sub + " door", d.centre);
        for (const Thing* p : r->of("PLAYER")) spots.emplace_back("the floor's starting tile " + show(p->at), p->at);
        for (const Thing* e : r->of("ENEMY"))
            for (const auto& [what, t] : spots) {
                const int dist = manhattan(e->at, t);
                if (dist <= 2)
                    out.push_back("floor " + floor + ": room " + r->name + ": the " + e->sub + " at " + show(e->at) +
                                  " stands " + std::to_string(dist) + " tile(s) from " + what +
                                  " (keep enemies more than 2 tiles away)");
            }
    }
    return out;
}

std::vector<std::string> first_fight(const std::string& floor, const std::vector<const Room*>& rooms,
                                     const Visits& visits, const Taught&) {
    if (!visits) return {};
    for (const auto& [name, entry] : *visits) {
        const auto enemies = named(rooms, name)->of("ENEMY");
        if (enemies.empty()) continue;
        const auto sabers =
            std::count_if(enemies.begin(), enemies.end(), [](const Thing* e) { return e->sub == "SABER"; });
        if (enemies.size() > 2 || sabers > 1)
            return {"floor " + floor + ": room " + name + ", the first fight on the critical path, holds " +
                    std::to_string(enemies.size()) + " enemies (" + std::to_string(sabers) +
                    " saber(s)); allow at most 2, at most 1 saber"};
        return {};
    }
    return {};
}

// Placed hearts the player can walk to from `entry` without bombs (movable
// stones are taken as pushable out of the way).
bool hearts_in_reach(const Room& room, Tile entry) {
    const Grid grid = Grid::of_room(room);
    const TileSet seen = grid.region(entry, {}, grid.breakables);
    for (const Thing* h : room.of("ITEM", "HPUP"))
        if (has(seen, h->at)) return true;
    return false;
}

std::vector<std::string> heart_spacing(const std::string& floor, const std::vector<const Room*>& rooms,
                                       const Visits& visits, const Taught&) {
    if (!visits) return {};
    std::vector<std::string> out, since;
    std::size_t fought = 0;
    for (const auto& [name, entry] : *visits) {
        const Room* room = named(rooms, name);
        const std::size_t enemies = room->of("ENEMY").size();
        fought += enemies;
        if (enemies) since.push_back(name);
        if (fought > MAX_ENEMIES_BETWEEN_HEARTS) {
            std::string list;
            for (std::size_t i = 0; i < since.size(); ++i) list += (i ? ", " : "") + since[i];
            out.push_back("floor " + floor + ": " + std::to_string(fought) +
                          " enemies without a heart along the critical path (rooms " + list + "); allow at most " +
                          std::to_string(MAX_ENEMIES_BETWEEN_HEARTS) + " between two hearts");
            fought = 0;
            since.clear();
            continue;
        }
        if (hearts_in_reach(*room, entry)) fought = 0, since.clear();
    }
    return out;
}

std::vector<std::string> late_heart(const std::string& floor, const std::vector<const Room*>& rooms,
                                    const Visits& visits, const Taught&) {
    if (!visits) return {};
    std::size_t after = 0;
    for (std::size_t i = 0; i < visits->size(); ++i)
        if (!named(rooms, (*visits)[i].first)->of("ENEMY").empty()) after = i + 1;
    std::vector<std::string> out;
    for (std::size_t i = after; i < visits->size(); ++i) {
        const std::string& name = (*visits)[i].first;
        const auto hearts = named(rooms, name)->of("ITEM", "HPUP");
        if (!hearts.empty())
            out.push_back("floor " + floor + ": room " + name + " holds " + std::to_string(hearts.size()) +
                          " heart(s) after the floor's last fight and has no fight itself; the player cannot need "
                          "them there");
    }
    return out;
}

using Layout = std::set<std::pair<std::string, Tile>>;

std::vector<std::string> unique_layout(const std::string& floor, const std::vector<const Room*>& rooms, const Visits&,
                                       const Taught&) {
    struct Mirror {
        const char* how;
        std::function<Tile(Tile)> f;
    };
    const std::vector<Mirror> mirrors = {
        {"", [](Tile t) { return t; }},
        {" mirrored left to right",
         [](Tile t) {
             return Tile{W - 1 - t.x, t.y};
         }},
        {" mirrored top to bottom",
         [](Tile t) {
             return Tile{t.x, H - 1 - t.y};
         }},
        {" turned half round",
         [](Tile t) {
             return Tile{W - 1 - t.x, H - 1 - t.y};
         }},
    };
    std::vector<std::string> out;
    std::map<Layout, std::string> seen;
    for (const Room* r : by_name_order(rooms)) {
        std::vector<std::pair<std::string, Tile>> things;
        for (const Thing& s : r->things)
            if (s.kind == "ENTITY" && (s.sub == "STONE" || s.sub == "BREAKABLE" || s.sub == "MOVEABLE"))
                things.emplace_back(s.sub, s.at);
        for (const Thing* s : r->of("STAIR")) things.emplace_back("STAIR", s->at);
        if (things.empty()) continue;
        bool copied = false;
        for (const Mirror& m : mirrors) {
            Layout key;
            for (const auto& [kind, t] : things) key.emplace(kind, m.f(t));
            const auto at = seen.find(key);
            if (at != seen.end()) {
                out.push_back("floor " + floor + ": rooms " + at->second + " and " + r->name +
                              " have the same stones and furniture (" + r->name + " is " + at->second +
                              (*m.how ? m.how : " copied") + ")");
                copied = true;
                break;
            }
        }
        if (!copied) seen.emplace(Layout(things.begin(), things.end()), r->name);
    }
    return out;
}

TileSet ground(const Explored& ex, const std::vector<Tile>& entry_tiles) {
    std::vector<int> keys;
    for (Tile t : entry_tiles)
        if (auto k = ex.start_of(t)) keys.push_back(*k);
    const std::vector<bool> seen = reachable_from(ex, keys);
    TileSet out;
    for (std::size_t k = 0; k < seen.size(); ++k)
        if (seen[k]) out |= ex.regions[k];
    return out;
}

// An enemy walks as the player does (it pushes movable stones, steps onto
// door centres, crosses pickups) but never leaves the room; stairs are left
// out for both. What the enemy can push its way to from its own tile is
// held against what the player can push its way to, coming in through any
// door or starting on the floor's start. Cracked stones wall an enemy in,
// while the player may blast them (the level checker sees to the bombs).
std::vector<std::string> drops_in_reach(const std::string& floor, const std::vector<const Room*>& rooms, const Visits&,
                                        const Taught&) {
    std::vector<std::string> out;
    for (const Room* r : by_name_order(rooms)) {
        const Grid grid = Grid::of_room(*r);
        if (grid.enemies.empty()) continue;
        std::vector<Tile> starts;
        for (const GridDoor& d : grid.doors)
            if (!has(grid.stones, d.centre)) starts.push_back(d.centre);
        if (grid.player && !has(grid.stones, *grid.player)) starts.push_back(*grid.player);
        std::vector<Tile> enemy_tiles;
        for (const auto& [kind, start] : grid.enemies) enemy_tiles.push_back(start);
        TileSet reach;
        Explored walkers;
        try {
            reach = ground(explore(grid, starts, {}, {true, true, MAX_STONE_STATES}), starts);
            walkers = explore(grid, enemy_tiles, grid.breakables, {true, false, MAX_STONE_STATES});
        } catch (const TooManyStates& e) {
            out.push_back("floor " + floor + ": room " + r->name + ": " + e.what());
            continue;
        }
        for (const auto& [kind, start] : grid.enemies) {
            const TileSet lost = ground(walkers, {start}) & ~reach;
            if (lost.none()) continue;
            std::string shown;
            int count = 0;
            each(lost, [&](Tile t) {
                if (count < 4) shown += (count ? ", " : "") + show(t);
                ++count;
            });
            if (count > 4) shown += ", ...";
            out.push_back("floor " + floor + ": room " + r->name + ": the " + kind + " at " + show(start) +
                          " can die on " + std::to_string(count) + " tile(s) no player reaches (" + shown +
                          "); its drop would be lost there");
        }
    }
    return out;
}

bool teaches_archers(const Room& room) {
    for (const Thing* b : room.of("BACKGROUND"))
        if (b->sub == ARCHERS_LESSON) return true;
    return false;
}

// Until the player has passed the lesson room on archers in line (on this
// floor's critical path, or on an earlier floor), no archer may stand, or be
// one step from standing, in line with the tile the player enters a room by
// within its spit's reach: the archer steps into line and spits one cooldown
// later, sooner than a player who must first see it can shoot back (a person
// takes about a third of a second to react, the spit a fifth to arrive).
// Stones between are no cover, since the spit flies over them; a fixed or
// cracked stone on the archer's step is (a movable one it pushes aside).
std::vector<std::string> archer_in_line(const std::string& floor, const std::vector<const Room*>& rooms,
                                        const Visits& visits, const Taught& taught) {
    if (!visits || taught.archers_in_line) return {};
    std::vector<std::string> out;
    for (const auto& [name, entry] : *visits) {
        const Room* room = named(rooms, name);
        if (teaches_archers(*room)) break;
        const Grid grid = Grid::of_room(*room);
        for (const Thing* e : room->of("ENEMY", "ARCHER")) {
            std::vector<Tile> places = {e->at};
            for (const Tile step : {Tile{1, 0}, Tile{-1, 0}, Tile{0, 1}, Tile{0, -1}}) {
                const Tile t{e->at.x + step.x, e->at.y + step.y};
                if (t.x > 0 && t.y > 0 && t.x < W - 1 && t.y < H - 1 && !has(grid.walls, t) && !has(grid.breakables, t))
                    places.push_back(t);
            }
            for (const Tile at : places) {
                const int dist = manhattan(at, entry);
                if ((at.x != entry.x && at.y != entry.y) || dist > SPIT_REACH) continue;
                out.push_back("floor " + floor + ": room " + name + ": the ARCHER at " + show(e->at) +
                              (at == e->at ? " stands" : " is one step from standing") + " in line with " +
                              show(entry) + ", where the critical path enters, " + std::to_string(dist) +
                              " tile(s) away, before the lesson on archers in line (" + ARCHERS_LESSON +
                              "); keep it out of that row and column or more than " + std::to_string(SPIT_REACH) +
                              " tiles away");
                break;
            }
        }
    }
    return out;
}

const std::map<std::string, Rule>& rules() {
    static const std::map<std::string, Rule> table = {
        {"arrival-distance", arrival_distance}, {"first-fight", first_fight},
        {"heart-spacing", heart_spacing},       {"late-heart", late_heart},
        {"unique-layout", unique_layout},       {"drops-in-reach", drops_in_reach},
        {"archer-in-line", archer_in_line},
    };
    return table;
}

}  // namespace

void enforce(Enforced& enforced, const std::string& value) {
    const std::size_t eq = value.find('=');
    const std::string rule = value.substr(0, eq);
    std::optional<std::set<std::string>> floors;
    if (eq != std::string::npos) {
        std::set<std::string> named_floors;
        std::string rest = value.substr(eq + 1);
        for (std::size_t at = 0; at <= rest.size();) {
            const std::size_t comma = std::min(rest.find(',', at), rest.size());
            if (comma > at) named_floors.insert(rest.substr(at, comma - at));
            at = comma + 1;
        }
        if (!named_floors.empty()) floors = named_floors;
    }
    std::vector<std::string> names{rule};
    if (rule == "all") names = FAIRNESS_RULES;
    for (const std::string& n : names) {
        if (!rules().count(n)) {
            std::string known;
            for (const std::string& r : FAIRNESS_RULES) known += (known.empty() ? "" : ", ") + r;
            throw std::invalid_argument("unknown rule '" + rule + "' (rules: " + known + ")");
        }
        auto at = enforced.find(n);
        if (at == enforced.end()) enforced[n] = floors;
        else if (!at->second || !floors) at->second = std::nullopt;
        else at->second->insert(floors->begin(), floors->end());
    }
}

namespace {

// The rooms of a path with the tile the player enters each by (the start
// tile for the first); nothing when two rooms of it are not joined by a door.
Visits path_entries(const std::vector<Room>& rooms, const std::vector<std::string>& path) {
    const auto find = [&](const std::string& name) -> const Room* {
        const Room* found = nullptr;
        for (const Room& r : rooms)
            if (r.name == name) found = &r;
        return found;
    };
    std::vector<std::pair<std::string, Tile>> out;
    const Room* first = find(path.at(0));
    if (first == nullptr || first->of("PLAYER").empty()) return std::nullopt;
    out.emplace_back(path[0], first->of("PLAYER")[0]->at);
    for (std::size_t i = 1; i < path.size(); ++i) {
        const Room* from = find(path[i - 1]);
        const Thing* door = nullptr;
        if (from != nullptr)
            for (const Thing& d : from->doors)
                if (!door && d.target == path[i]) door = &d;
        if (door == nullptr || find(path[i]) == nullptr) return std::nullopt;
        if (std::none_of(out.begin(), out.end(), [&](const auto& o) { return o.first == path[i]; }))
            out.emplace_back(path[i], arrival(door->centre));
    }
    return out;
}

}  // namespace

Report fairness(const Floors& floors, const Enforced& enforced, const Paths& paths) {
    std::vector<std::string> errors, warnings, no_route;
    std::vector<std::string> names;
    for (const auto& [name, rooms] : floors) names.push_back(name);
    Taught taught;
    for (const auto& [name, given] : floors) {
        std::vector<const Room*> rooms;
        std::size_t players = 0;
        for (const Room& r : given) rooms.push_back(&r), players += r.of("PLAYER").size();
        Visits visits;
        const auto declared = paths.find(name);
        if (declared != paths.end()) {
            visits = path_entries(given, declared->second);
            if (!visits) errors.push_back("floor " + name + ": the critical path passes between rooms without a door");
        } else {
            std::optional<Route> route;
            if (players == 1) {
                try {
                    route = solve_floor(name, given, names);
                } catch (const SolveError&) {
                    // A room too big to search has no route here; the solver names it.
                }
            }
            if (!route) no_route.push_back("warning: floor " + name + " has no route; the path rules were skipped");
            if (route) visits = route->first_entries();
        }
        for (const std::string& rule : FAIRNESS_RULES) {
            const auto scope = enforced.find(rule);
            const bool strict = scope != enforced.end() && (!scope->second || scope->second->count(name));
            for (const std::string& message : rules().at(rule)(name, rooms, visits, taught))
                (strict ? errors : warnings).push_back("[" + rule + "] " + message);
        }
        // Floors are played in the order of their names, so a lesson holds for every floor after its own.
        for (const Room& r : given) taught.archers_in_line |= teaches_archers(r);
    }
    Report report;
    report.lines = no_route;
    for (const std::string& w : warnings) report.lines.push_back("warning: " + w);
    for (const std::string& e : errors) report.lines.push_back("ERROR: " + e);
    std::string on;
    for (const std::string& rule : FAIRNESS_RULES) {
        const auto scope = enforced.find(rule);
        if (scope == enforced.end()) continue;
        on += (on.empty() ? "" : ", ") + rule;
        if (scope->second) {
            std::string list;
            for (const std::string& f : *scope->second) list += (list.empty() ? "" : ",") + f;
            on += "=" + list;
        }
    }
    report.errors = static_cast<int>(errors.size());
    report.lines.push_back(std::to_string(floors.size()) + " floor(s), rules enforced: " + (on.empty() ? "none" : on) +
                           ": " + (errors.empty() ? "OK" : std::to_string(errors.size()) + " error(s)"));
    return report;
}

}  // namespace level
