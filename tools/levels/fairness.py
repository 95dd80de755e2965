#!/usr/bin/python3
"""Fairness rules for the floors of Telmarch2 - Vesperhold.

Rules (name: what it asks):
  arrival-distance  no enemy within two tiles (Manhattan) of a door's arrival
                    tile or of the floor's starting tile
  first-fight       the first room with enemies on the floor's critical path
                    holds at most two enemies, at most one of them a saber
  heart-spacing     along the critical path, no more than 8 enemies between
                    two hearts (hearts placed in the room files; the start of
                    the floor counts as one)
  late-heart        no heart in a room that the critical path enters after the
                    floor's last fight, unless that room has a fight itself
  unique-layout     no two rooms of a floor with the same stones, cracked
                    stones, movable stones and stairs, mirror images included
                    (rooms with none of these are not compared)
  drops-in-reach    no enemy stands on, or can walk to, a tile the player
                    cannot reach: a creature drops its pickup where it dies,
                    and a heart lost behind stones is no heart at all

The critical path is the solver's route (solver.py); the design scripts of
tools/dungeon check their own critical path by the same rules (`check_rules`). Every rule is checked on
every floor; a rule that is enforced reports ERROR lines and makes the exit
status 1, any other rule reports warnings only. Enforce rules with
    --enforce RULE            on every floor
    --enforce RULE=F1,F2      on the named floors only
    --enforce all             every rule on every floor

Usage:
    /usr/bin/python3 tools/levels/fairness.py [--enforce RULE[=FLOORS]]... [LEVEL_DIR]
"""

import argparse
import sys

import levelmodel as lm
import solver
from levelmodel import H, W

RULES = ("arrival-distance", "first-fight", "heart-spacing", "late-heart", "unique-layout",
         "drops-in-reach")
MAX_ENEMIES_BETWEEN_HEARTS = 8


def check_arrival_distance(fname, rooms, visits):
    out = []
    for r in sorted(rooms, key=lambda r: r.name):
        spots = [("the arrival tile %s of the %s door" % (d.centre, d.sub), d.centre)
                 for d in r.doors.values()]
        spots += [("the floor's starting tile %s" % (p.at,), p.at) for p in r.of("PLAYER")]
        for e in r.of("ENEMY"):
            for what, t in spots:
                dist = lm.manhattan(e.at, t)
                if dist <= 2:
                    out.append("floor %s: room %s: the %s at %s stands %d tile(s) from %s "
                               "(keep enemies more than 2 tiles away)"
                               % (fname, r.name, e.sub, e.at, dist, what))
    return out


def enemies_of(room):
    return [e.sub for e in room.of("ENEMY")]


def check_first_fight(fname, rooms, visits):
    if visits is None:
        return []
    by_name = {r.name: r for r in rooms}
    for name, _ in visits:
        kinds = enemies_of(by_name[name])
        if not kinds:
            continue
        sabers = kinds.count("SABER")
        if len(kinds) > 2 or sabers > 1:
            return ["floor %s: room %s, the first fight on the critical path, holds %d "
                    "enemies (%d saber(s)); allow at most 2, at most 1 saber"
                    % (fname, name, len(kinds), sabers)]
        return []
    return []


def hearts_in_reach(room, entry):
    """Placed hearts the player can walk to from `entry` without bombs
    (movable stones are taken as pushable out of the way)."""
    seen = lm.Grid.of_room(room).region(entry, ())
    return [s.at for s in room.of("ITEM", "HPUP") if s.at in seen]


def first_entries(legs):
    """(room, entry tile) for each room in the order a route first enters it."""
    seen, out = set(), []
    for room, entry in legs:
        if room not in seen:
            seen.add(room)
            out.append((room, entry))
    return out


def check_heart_spacing(fname, rooms, visits):
    if visits is None:
        return []
    by_name = {r.name: r for r in rooms}
    out = []
    fought, since = 0, []
    for name, entry in visits:
        kinds = enemies_of(by_name[name])
        fought += len(kinds)
        if kinds:
            since.append(name)
        if fought > MAX_ENEMIES_BETWEEN_HEARTS:
            out.append("floor %s: %d enemies without a heart along the critical path "
                       "(rooms %s); allow at most %d between two hearts"
                       % (fname, fought, ", ".join(since), MAX_ENEMIES_BETWEEN_HEARTS))
            fought, since = 0, []
            continue
        if hearts_in_reach(by_name[name], entry):
            fought, since = 0, []
    return out


def check_late_heart(fname, rooms, visits):
    if visits is None:
        return []
    by_name = {r.name: r for r in rooms}
    order = visits
    last_fight = max((i for i, (n, _) in enumerate(order) if enemies_of(by_name[n])),
                     default=-1)
    out = []
    for name, entry in order[last_fight + 1:]:
        hearts = [s.at for s in by_name[name].of("ITEM", "HPUP")]
        if hearts:
            out.append("floor %s: room %s holds %d heart(s) after the floor's last fight "
                       "and has no fight itself; the player cannot need them there"
                       % (fname, name, len(hearts)))
    return out


FURNITURE = ("STONE", "BREAKABLE", "MOVEABLE")


def layout_of(room):
    things = [(s.sub, s.at) for s in room.sprites if s.kind == "ENTITY" and s.sub in FURNITURE]
    things += [("STAIR", s.at) for s in room.of("STAIR")]
    return things


MIRRORS = (
    ("", lambda x, y: (x, y)),
    (" mirrored left to right", lambda x, y: (W - 1 - x, y)),
    (" mirrored top to bottom", lambda x, y: (x, H - 1 - y)),
    (" turned half round", lambda x, y: (W - 1 - x, H - 1 - y)),
)


def check_unique_layout(fname, rooms, visits):
    out = []
    seen = {}    # layout -> room name
    for r in sorted(rooms, key=lambda r: r.name):
        things = layout_of(r)
        if not things:
            continue
        for how, f in MIRRORS:
            key = frozenset((k, f(*t)) for k, t in things)
            if key in seen:
                out.append("floor %s: rooms %s and %s have the same stones and furniture "
                           "(%s is %s%s)" % (fname, seen[key], r.name, r.name, seen[key],
                                             how or " copied"))
                break
        else:
            seen[frozenset(things)] = r.name
    return out


MAX_STONE_STATES = 300000


def unreachable_walks(room):
    """(kind, start, tiles) for every enemy of the room that can walk to
    tiles no player reaches. An enemy walks as the player does (it pushes
    movable stones, steps onto door centres, crosses pickups) but never
    leaves the room; stairs are left out for both. Each walker's pushes are
    searched on their own: what the enemy can push its way to, from its own
    tile, against what the player can push its way to, coming in through any
    door or starting on the floor's start. Cracked stones wall an enemy in,
    while the player may blast them (the level checker sees to the bombs)."""
    grid = lm.Grid.of_room(room)
    if not grid.enemies:
        return []
    players = [c for c in grid.doors] + ([grid.player] if grid.player else [])
    starts = [t for t in players if t not in grid.stones]

    def ground(ex, entry_tiles):
        keys = [ex.starts[t] for t in entry_tiles if t in ex.starts]
        return set().union(*(ex.regions[k] for k in lm.reachable_from(ex, keys)))

    reach = ground(lm.explore(grid, starts, breakables=frozenset(), take=True,
                              limit=MAX_STONE_STATES), starts)
    walkers = lm.explore(grid, [start for _, start in grid.enemies], take=True, come_back=False,
                         limit=MAX_STONE_STATES)
    out = []
    for kind, start in grid.enemies:
        lost = sorted(ground(walkers, [start]) - reach)
        if lost:
            out.append((kind, start, lost))
    return out


def check_drops_in_reach(fname, rooms, visits):
    out = []
    for r in sorted(rooms, key=lambda r: r.name):
        try:
            walks = unreachable_walks(r)
        except lm.TooManyStates as e:
            out.append("floor %s: room %s: %s" % (fname, r.name, e))
            continue
        for kind, start, lost in walks:
            shown = ", ".join(str(t) for t in lost[:4]) + (", ..." if len(lost) > 4 else "")
            out.append("floor %s: room %s: the %s at %s can die on %d tile(s) no player "
                       "reaches (%s); its drop would be lost there"
                       % (fname, r.name, kind, start, len(lost), shown))
    return out


CHECKS = {
    "arrival-distance": check_arrival_distance,
    "first-fight": check_first_fight,
    "heart-spacing": check_heart_spacing,
    "late-heart": check_late_heart,
    "unique-layout": check_unique_layout,
    "drops-in-reach": check_drops_in_reach,
}


def parse_enforce(values):
    """--enforce values -> {rule: set of floors or None for every floor}."""
    enforced = {}
    for v in values:
        rule, _, floors = v.partition("=")
        names = RULES if rule == "all" else (rule,)
        for n in names:
            if n not in CHECKS:
                raise ValueError("unknown rule %r (rules: %s)" % (rule, ", ".join(RULES)))
            fl = set(f for f in floors.split(",") if f) if floors else None
            if n in enforced and (enforced[n] is None or fl is None):
                enforced[n] = None
            elif n in enforced:
                enforced[n] |= fl
            else:
                enforced[n] = fl
    return enforced


def check_rules(fname, rooms, visits, enforced):
    """(errors, warnings) of every rule on one floor, given the rooms in the
    order the critical path first enters them, with the tile it enters by."""
    errors, warnings = [], []
    for rule in RULES:
        scope = enforced.get(rule, False)
        strict = scope is None or (scope and fname in scope)
        for msg in CHECKS[rule](fname, rooms, visits):
            (errors if strict else warnings).append("[%s] %s" % (rule, msg))
    return errors, warnings


def check_floors(floors, enforced):
    """Returns (errors, warnings, routes)."""
    errors, warnings, routes = [], [], {}
    for fname, rooms in floors.items():
        route = None
        if sum(len(r.of("PLAYER")) for r in rooms) == 1:
            route = solver.solve_floor(fname, rooms, set(floors))
        routes[fname] = route
        visits = first_entries((leg.room, leg.entry) for leg in route.legs) if route else None
        errs, warns = check_rules(fname, rooms, visits, enforced)
        errors += errs
        warnings += warns
    return errors, warnings, routes


def main(argv):
    parser = argparse.ArgumentParser(description="Check the fairness rules on every floor.")
    parser.add_argument("--enforce", action="append", default=[], metavar="RULE[=FLOORS]",
                        help="report RULE as errors (on the named floors only); 'all' for every rule")
    lm.add_level_dir(parser)
    args = parser.parse_args(argv)
    try:
        enforced = parse_enforce(args.enforce)
    except ValueError as e:
        parser.error(str(e))
    floors = lm.load_or_say(args.level_dir)
    if floors is None:
        return 1
    errors, warnings, routes = check_floors(floors, enforced)
    for f, r in routes.items():
        if r is None:
            print("warning: floor %s has no route; the path rules were skipped" % f, flush=True)
    for w in warnings:
        print("warning:", w, flush=True)
    for e in errors:
        print("ERROR:", e, flush=True)
    on = ", ".join("%s%s" % (r, "" if enforced[r] is None else "=" + ",".join(sorted(enforced[r])))
                   for r in RULES if r in enforced) or "none"
    print("%d floor(s), rules enforced: %s: %s"
          % (len(floors), on, "OK" if not errors else "%d error(s)" % len(errors)), flush=True)
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
