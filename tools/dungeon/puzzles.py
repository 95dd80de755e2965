#!/usr/bin/python3
"""Search for movable-stone puzzles that cannot be spoiled.

    /usr/bin/python3 tools/dungeon/puzzles.py SEED [COUNT]

Tries random rooms (stones, two or three movable stones, a goal tile and the
doors given below) and prints those whose goal
  * cannot be reached without pushing,
  * needs at least five pushes and at least two different stones, and
  * stays reachable from every arrangement the player can push the stones
    into, with no stone ever on a door's centre.
The design scripts take the rooms they like from its output; `solve` is
also used by build.py to state each puzzle's shortest solution.
"""
import argparse
import os
import random
import sys
from collections import deque

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels"))

import levelmodel as lm  # noqa: E402


def puzzle(walls, stones, doors, blocked=()):
    """The grid of a puzzle: fixed stones, movable stones, the doors' centres
    and the tiles a stone may not enter (items, stair)."""
    return lm.Grid(walls=walls, stones=stones, centres=[lm.SIDES[d].centre for d in doors],
                   items={t: "GOAL" for t in blocked})


def solve(p, start, goal, movable=None):
    """Fewest pushes from start to stand on goal: (pushes, stones moved) or None.
    `movable` limits which of the initial stones may move."""
    fixed = set(p.stones) - set(movable) if movable is not None else set()
    best = {}
    todo = deque()
    reg = p.region(start, p.stones)
    k0 = (p.stones, min(reg))
    best[k0] = (0, frozenset())
    todo.append((k0, reg, {s: s for s in p.stones}))
    while todo:
        k, reg, ident = todo.popleft()
        n, moved = best[k]
        if goal in reg:
            return n, len(moved)
        for _, s, d, ns in lm.push_moves(p, reg, k[0]):
            if ident[s] in fixed:
                continue
            nreg = p.region(s, ns)
            nk = (ns, min(nreg))
            if nk in best:
                continue
            nid = dict(ident)
            nid[lm.step(s, d)] = nid.pop(s)
            best[nk] = (n + 1, moved | {nid[lm.step(s, d)]})
            todo.append((nk, nreg, nid))
    return None


def safe(p, start, goal):
    """True if no push can make the goal (or the start) unreachable and no
    stone can reach a door's centre."""
    try:
        ex = lm.explore(p, [start], come_back=False, limit=40000)
    except lm.TooManyStates:
        return False
    if any(s in p.centres for k in ex.regions for s in k[0]):
        return False
    for target in (goal, start):
        if len(lm.still_reaching(ex, [k for k, reg in ex.regions.items() if target in reg])) != len(ex.regions):
            return False
    return True


def random_zone(rng, w, h):
    """A zone of w x h tiles at the top left of the room, walled all round
    but for its entrance below, with random stones inside."""
    walls = {(x, y) for x in range(1, 12) for y in range(1, 8)}
    zone = [(x, y) for x in range(1, 1 + w) for y in range(1, 1 + h)]
    for t in zone:
        if rng.random() > 0.22:
            walls.discard(t)
    entrance = (rng.randrange(1, 1 + w), 1 + h)
    walls.discard(entrance)
    walls.discard((entrance[0], entrance[1] - 1))
    free = [t for t in zone if t not in walls and t != (entrance[0], entrance[1] - 1)]
    rng.shuffle(free)
    n = rng.choice((2, 2, 3))
    if len(free) < n + 1:
        return None
    return walls, free[:n], free[n], entrance


def search(seed, count, w=6, h=4):
    rng = random.Random(seed)
    found = 0
    tries = 0
    while found < count and tries < 100000:
        tries += 1
        got = random_zone(rng, w, h)
        if not got:
            continue
        walls, stones, goal, start = got
        p = puzzle(walls, stones, (), blocked={goal})
        if goal in p.region(start, p.stones):
            continue
        sol = solve(p, start, goal)
        if not sol or sol[0] < 5 or sol[1] < 2:
            continue
        if any(solve(p, start, goal, movable=[s]) for s in p.stones):
            continue
        if not safe(p, start, goal):
            continue
        found += 1
        print("# seed %d try %d: %d pushes, %d stones, entrance %s" % (seed, tries, sol[0], sol[1], start))
        for y in range(1, 2 + h):
            row = ""
            for x in range(1, 2 + w):
                t = (x, y)
                row += ("S" if t in walls else "M" if t in stones else "G" if t == goal else ".")
            print("        " + row)
        print()


def main(argv):
    parser = argparse.ArgumentParser(description="Search for movable-stone puzzles no push can spoil.")
    parser.add_argument("seed", type=int)
    parser.add_argument("count", type=int, nargs="?", default=1)
    parser.add_argument("size", type=int, nargs="*", metavar="W H", help="the zone's width and height (6 4)")
    args = parser.parse_args(argv)
    if len(args.size) not in (0, 2):
        parser.error("give the zone's width and height, or neither")
    search(args.seed, args.count, *args.size)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
