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

import sys
from collections import deque

import check_levels as cl
from solver import RoomFacts, DIR_NAME

W, H = cl.W, cl.H
MAX_STATES = 300000
DIRS = ((0, -1), (1, 0), (0, 1), (-1, 0))


class RoomLocks:
    def __init__(self, room):
        self.facts = RoomFacts(room)
        self.room = room

    def region(self, start, stones):
        f = self.facts
        seen = {start}
        todo = [start]
        while todo:
            x, y = todo.pop()
            for dx, dy in DIRS:
                n = (x + dx, y + dy)
                if n in seen or n in f.stairs:
                    continue
                if f.free_for_player(n, stones, f.breakables):
                    seen.add(n)
                    todo.append(n)
        return frozenset(seen)

    def ports_of(self, reg, items):
        """Door centres, stairs and pickups the player can reach from reg."""
        f = self.facts
        out = {t for t in reg if t in f.doors}
        out |= {t for t in reg if t in items}
        for (x, y) in reg:
            for dx, dy in DIRS:
                n = (x + dx, y + dy)
                if n in f.stairs:
                    out.add(n)
        return out

    def search(self):
        """Returns None when no arrangement locks the room, else (push
        sequence, ports lost)."""
        f = self.facts
        entrances = [c for c in f.doors] + ([f.player] if f.player else [])
        items0 = frozenset(f.items)
        states = {}       # key -> region
        parent = {}       # key -> (previous key, action) or (None, entrance)
        edges = {}
        q = deque()

        def key_of(stones, items, reg):
            return (stones, items, min(reg))

        def add(stones, items, tile, prev, action):
            reg = self.region(tile, stones)
            k = key_of(stones, items, reg)
            if k not in states:
                states[k] = reg
                parent[k] = (prev, action)
                edges[k] = set()
                q.append(k)
            if prev is not None:
                edges[prev].add(k)
            return k

        for e in entrances:
            if e in f.stones:
                continue
            add(f.stones, items0, e, None, ("enter", e))
        while q:
            if len(states) > MAX_STATES:
                raise RuntimeError("too many stone positions to search (over %d)" % MAX_STATES)
            k = q.popleft()
            stones, items, _ = k
            reg = states[k]
            sset = set(stones)
            for (x, y) in reg:
                for d in DIRS:
                    s = (x + d[0], y + d[1])
                    if s not in sset:
                        continue
                    t = (s[0] + d[0], s[1] + d[1])
                    if not f.free_for_stone(t, sset, f.breakables, items):
                        continue
                    ns = tuple(sorted((sset - {s}) | {t}))
                    add(ns, items, (x, y), k, ("push", s, d))
            for t in reg & items:
                add(stones, items - {t}, t, k, ("take", t))
            if any(c in reg for c in f.doors):
                # out through a door and back in through another one
                for c in f.doors:
                    if c not in reg and c not in sset:
                        add(stones, items, c, k, ("enter", c))
        # which ports each state can still get to
        rev = {k: set() for k in states}
        for k, ns in edges.items():
            for n in ns:
                rev[n].add(k)
        wanted = set()
        for k, reg in states.items():
            wanted |= self.ports_of(reg, k[1])
        for p in sorted(wanted):
            good = {k for k, reg in states.items()
                    if p in self.ports_of(reg, k[1]) or (p in items0 and p not in k[1])}
            todo = list(good)
            while todo:
                s = todo.pop()
                for pr in rev[s]:
                    if pr not in good:
                        good.add(pr)
                        todo.append(pr)
            bad = [k for k in states if k not in good]
            if bad:
                # the search ran breadth first: the first bad state found
                # has one of the shortest sequences
                order = {k: i for i, k in enumerate(states)}
                worst = min(bad, key=lambda k: order[k])
                return self.sequence(parent, worst), self.describe_port(p), len(states)
        self.stone_tiles = frozenset(t for k in states for t in k[0])
        self.open_ground = frozenset().union(
            *(self.region(e, f.stones) for e in entrances if e not in f.stones))
        return None, None, len(states)

    def drop_traps(self):
        """(enemy, start, tile) for every enemy that stands where no player
        walks in without pushing, and can die on a tile that a stone may be
        pushed into; call after a search that found no lock."""
        f = self.facts
        traps = []
        for kind, start in f.enemies:
            if start in self.open_ground:
                continue
            # where it can walk while the stones lie as designed
            seen, todo = {start}, [start]
            while todo:
                x, y = todo.pop()
                for dx, dy in DIRS:
                    n = (x + dx, y + dy)
                    if n not in seen and f.free_for_player(n, f.stones, f.breakables):
                        seen.add(n)
                        todo.append(n)
            for t in sorted(seen & self.stone_tiles):
                traps.append((kind, start, t))
        return traps

    def describe_port(self, p):
        f = self.facts
        if p in f.doors:
            return "the %s door's centre %s" % (f.doors[p].sub, p)
        if p in f.stairs:
            return "the stair at %s" % (p,)
        return "the %s at %s" % (f.items[p], p)

    @staticmethod
    def sequence(parent, k):
        acts = []
        while k is not None:
            prev, act = parent[k]
            acts.append(act)
            k = prev
        acts.reverse()
        words = []
        for a in acts:
            if a[0] == "enter":
                words.append("in at %s" % (a[1],))
            elif a[0] == "take":
                words.append("take %s" % (a[1],))
            else:
                words.append("push %s %s" % (a[1], DIR_NAME[a[2]]))
        return words


def check_floor(fname, rooms):
    """Returns (errors, notes) for one floor."""
    errors, notes = [], []
    for r in sorted(rooms, key=lambda r: r.name):
        if not r.of("ENTITY", "MOVEABLE"):
            continue
        locks = RoomLocks(r)
        try:
            seq, lost, n = locks.search()
        except RuntimeError as e:
            errors.append("floor %s: room %s: %s" % (fname, r.name, e))
            continue
        traps = locks.drop_traps() if seq is None else []
        for kind, start, t in traps:
            errors.append("floor %s: room %s: the %s at %s stands where no player walks in without "
                          "pushing, and what it drops when it dies on %s stops the stone that may be "
                          "pushed there" % (fname, r.name, kind, start, t))
        if traps:
            continue
        if seq is None:
            notes.append("floor %s: room %s: %d situations searched, no soft lock"
                         % (fname, r.name, n))
        else:
            errors.append("floor %s: room %s locks: %s, after which %s can never be reached again"
                          % (fname, r.name, ", ".join(seq), lost))
    return errors, notes


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    floors = cl.load_from_args(args)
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
