#!/usr/bin/python3
"""Soft-lock search for Telmarch2 - Vesperhold.

For every room with movable stones, tries every arrangement of the stones
that a player can push them into, coming in through any door (or starting on
the floor's PLAYER tile), taking the room's pickups or leaving them. A room
passes when from every such arrangement the player can still, with more
pushes if needed, reach every door centre, stair and pickup that it could
reach in the room as designed. Otherwise the room is named with the shortest
push sequence that locks it and what can no longer be reached.

Cracked stones count as walls here (bombs are optional), enemies as absent
(they can be beaten). A player who can still leave the room may come back in
through any other door that no stone blocks.

Enemies leave one thing behind: a creature may drop a pickup where it dies,
and a pickup stops a pushed stone. So a room fails as well when an enemy
stands where no player walks in without pushing a stone, and can die on a
tile that a stone may be pushed into: a drop there could not be taken away
before the stone has to go there, and the stone would be stuck for good.

Usage:
    /usr/bin/python3 tools/levels/softlock.py [LEVEL_DIR]
"""

import argparse
import sys

import levelmodel as lm

MAX_STATES = 300000


def entrances(grid):
    return [c for c in grid.doors] + ([grid.player] if grid.player else [])


def describe_port(grid, p):
    if p in grid.doors:
        return "the %s door's centre %s" % (grid.doors[p].sub, p)
    if p in grid.stairs:
        return "the stair at %s" % (p,)
    return "the %s at %s" % (grid.items[p], p)


def in_words(actions):
    words = []
    for a in actions:
        if a[0] == "enter":
            words.append("in at %s" % (a[1],))
        elif a[0] == "take":
            words.append("take %s" % (a[1],))
        else:
            words.append("push %s %s" % (a[1], lm.DIR_NAME[a[2]]))
    return words


def drop_traps(grid, ex):
    """(enemy, start, tile) for every enemy that stands where no player walks
    in without pushing, and can die on a tile that a stone may be pushed into."""
    stone_tiles = {t for k in ex.regions for t in k[0]}
    open_ground = set().union(*(grid.region(e, grid.stones) for e in entrances(grid)
                                if e not in grid.stones))
    traps = []
    for kind, start in grid.enemies:
        if start in open_ground:
            continue
        walk = grid.region(start, grid.stones, through_stairs=True)
        traps += [(kind, start, t) for t in sorted(walk & stone_tiles)]
    return traps


def check_floor(fname, rooms):
    """Returns (errors, notes) for one floor."""
    errors, notes = [], []
    for r in sorted(rooms, key=lambda r: r.name):
        grid = lm.Grid.of_room(r)
        if not grid.stones:
            continue
        try:
            ex = lm.explore(grid, entrances(grid), take=True, limit=MAX_STATES)
        except lm.TooManyStates as e:
            errors.append("floor %s: room %s: %s" % (fname, r.name, e))
            continue
        bad, port = lm.first_lock(ex, grid)
        if bad is not None:
            errors.append("floor %s: room %s locks: %s, after which %s can never be reached again"
                          % (fname, r.name, ", ".join(in_words(lm.actions_to(ex, bad))),
                             describe_port(grid, port)))
            continue
        traps = drop_traps(grid, ex)
        for kind, start, t in traps:
            errors.append("floor %s: room %s: the %s at %s stands where no player walks in without "
                          "pushing, and what it drops when it dies on %s stops the stone that may be "
                          "pushed there" % (fname, r.name, kind, start, t))
        if not traps:
            notes.append("floor %s: room %s: %d situations searched, no soft lock"
                         % (fname, r.name, len(ex.regions)))
    return errors, notes


def main(argv):
    parser = argparse.ArgumentParser(description="Search every room with movable stones for a soft lock.")
    lm.add_level_dir(parser)
    args = parser.parse_args(argv)
    floors = lm.load_or_say(args.level_dir)
    if floors is None:
        return 1
    errors = []
    for fname, rooms in floors.items():
        errs, notes = check_floor(fname, rooms)
        for n in notes:
            print("note:", n, flush=True)
        errors += errs
    for e in errors:
        print("ERROR:", e, flush=True)
    print("%d floor(s): %s" % (len(floors), "OK" if not errors else "%d error(s)" % len(errors)),
          flush=True)
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
