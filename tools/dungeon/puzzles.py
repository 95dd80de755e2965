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
import random
import sys
from collections import deque

W, H = 13, 9
DIRS = ((0, -1), (1, 0), (0, 1), (-1, 0))
CENTRES = {"TOP": (6, 0), "BOTTOM": (6, 8), "LEFT": (0, 4), "RIGHT": (12, 4)}


class Puzzle:
    def __init__(self, walls, stones, doors, blocked=()):
        self.walls = set(walls)
        self.stones0 = tuple(sorted(stones))
        self.centres = {CENTRES[d] for d in doors}
        self.blocked = set(blocked)      # tiles a stone may not enter (items, stair)

    def walkable(self, t):
        x, y = t
        if not (0 <= x < W and 0 <= y < H):
            return False
        if (x in (0, W - 1) or y in (0, H - 1)) and t not in self.centres:
            return False
        return t not in self.walls

    def region(self, start, stones):
        seen = {start}
        todo = [start]
        while todo:
            x, y = todo.pop()
            for dx, dy in DIRS:
                n = (x + dx, y + dy)
                if n not in seen and n not in stones and self.walkable(n):
                    seen.add(n)
                    todo.append(n)
        return seen

    def pushes(self, reg, stones):
        sset = set(stones)
        for (x, y) in reg:
            for dx, dy in DIRS:
                s = (x + dx, y + dy)
                if s not in sset:
                    continue
                t = (s[0] + dx, s[1] + dy)
                if t in sset or t in self.blocked or not self.walkable(t):
                    continue
                yield s, t, tuple(sorted((sset - {s}) | {t}))

    def explore(self, start, limit=40000):
        """All states (stones, region key) reachable from start, with edges."""
        states, edges = {}, {}

        def key(stones, tile):
            reg = self.region(tile, set(stones))
            k = (stones, min(reg))
            if k not in states:
                states[k] = reg
                edges[k] = []
                todo.append(k)
            return k

        todo = deque()
        k0 = key(self.stones0, start)
        while todo:
            if len(states) > limit:
                return None
            k = todo.popleft()
            for s, t, ns in self.pushes(states[k], k[0]):
                edges[k].append((s, key(ns, s)))
        return k0, states, edges


def solve(p, start, goal, movable=None):
    """Fewest pushes from start to stand on goal: (pushes, stones moved) or None.
    `movable` limits which of the initial stones may move."""
    fixed = set(p.stones0) - set(movable) if movable is not None else set()
    best = {}
    todo = deque()
    reg = p.region(start, set(p.stones0))
    k0 = (p.stones0, min(reg))
    best[k0] = (0, frozenset())
    todo.append((k0, reg, {s: s for s in p.stones0}))
    while todo:
        k, reg, ident = todo.popleft()
        n, moved = best[k]
        if goal in reg:
            return n, len(moved)
        for s, t, ns in p.pushes(reg, k[0]):
            if ident[s] in fixed:
                continue
            nreg = p.region(s, set(ns))
            nk = (ns, min(nreg))
            if nk in best:
                continue
            nid = dict(ident)
            nid[t] = nid.pop(s)
            best[nk] = (n + 1, moved | {nid[t]})
            todo.append((nk, nreg, nid))
    return None


def safe(p, start, goal):
    """True if no push can make the goal (or the start) unreachable and no
    stone can reach a door's centre."""
    got = p.explore(start)
    if got is None:
        return False
    k0, states, edges = got
    for k in states:
        if any(s in p.centres for s in k[0]):
            return False
    good = {k for k, reg in states.items() if goal in reg}
    back = {k for k, reg in states.items() if start in reg}
    rev = {k: [] for k in states}
    for k, es in edges.items():
        for _, n in es:
            rev[n].append(k)
    for target in (good, back):
        todo = list(target)
        while todo:
            k = todo.pop()
            for q in rev[k]:
                if q not in target:
                    target.add(q)
                    todo.append(q)
        if len(target) != len(states):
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
        p = Puzzle(walls, stones, (), blocked={goal})
        if goal in p.region(start, set(p.stones0)):
            continue
        sol = solve(p, start, goal)
        if not sol or sol[0] < 5 or sol[1] < 2:
            continue
        if any(solve(p, start, goal, movable=[s]) for s in p.stones0):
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


if __name__ == "__main__":
    args = [int(a) for a in sys.argv[1:]]
    search(*args)
