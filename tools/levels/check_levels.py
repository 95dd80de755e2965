#!/usr/bin/python3
"""Level checker for Telmarch2 - Vesperhold.

Reads every floor directory below res/lvl/ the way the game reads it and
checks that the floors can be played through:

  * every line parses (the game skips broken lines with "Cannot parse line",
    and silently ignores unknown keywords and unknown ITEM/ENTITY kinds;
    both are reported here as errors),
  * every room starts with a BACKGROUND line and names a picture and a
    music track that exist,
  * exactly one PLAYER line per floor,
  * doors come in pairs (TOP <-> BOTTOM, LEFT <-> RIGHT) between rooms that
    exist, at most one door per wall,
  * nothing stands on the wall ring (doors and the background excepted),
    on a door's centre tile or on the tile just inside a door, and no two
    things share a tile,
  * movable stones can never be pushed into a state that blocks a door or
    cuts the player off from a door, pickup or stair of that room,
  * every room and every pickup can be reached from the floor's start with
    the keys that the floor holds (keys are counted, never spent; a boss
    door opens for exactly its number of boss keys), bombs only being needed
    for optional hidden places (or, where a cracked wall blocks the way on,
    with a spare bomb lying ready),
  * the player can never get stuck: from every situation reachable on a
    floor the way to the floor's stair(s) stays open,
  * on a floor with an "exit" stair, that stair lies behind the boss door.

Usage:
    /usr/bin/python3 tools/levels/check_levels.py [--map] [--rooms] [LEVEL_DIR]

The rules of the rooms (the reader, the grid, the stone pushes and the
soft-lock search) are those of levelmodel.py, shared by every level tool.

--map prints the ASCII map of every floor whose rooms are named roomYX,
--rooms prints every room as a 13 x 9 character grid.
Exit status 0 when no error was found, 1 otherwise.
"""

import argparse
import re
import sys
from collections import deque

import levelmodel as lm
from levelmodel import H, SIDES, W, on_ring

MAX_STATES = 200000


# ---------------------------------------------------------------- placement

def check_placement(room):
    bgs = room.of("BACKGROUND")
    if len(bgs) != 1:
        room.err("needs exactly one BACKGROUND line, has %d" % len(bgs))
    if room.first_sprite_keyword is None or room.first_sprite_keyword[0] != "BACKGROUND":
        room.err("the first sprite line must be a BACKGROUND line")
    door_centres = {d.centre: d for d in room.doors.values()}
    fronts = {d.front: d for d in room.doors.values()}
    taken = {}
    for s in room.sprites:
        if s.kind in ("BACKGROUND", "DOOR", "BOSSDOOR"):
            continue
        x, y = s.at
        what = "%s %s" % (s.kind, s.sub) if s.sub else s.kind
        if on_ring(x, y):
            room.err("%s on the wall ring at (%d, %d)" % (what, x, y), s.line)
        if s.at in door_centres:
            room.err("%s on the centre of the %s door" % (what, door_centres[s.at].sub),
                     s.line)
        if s.at in fronts:
            room.err("%s in front of the %s door at (%d, %d)"
                     % (what, fronts[s.at].sub, x, y), s.line)
        if s.at in taken:
            room.err("%s shares tile (%d, %d) with line %d" % (what, x, y, taken[s.at]),
                     s.line)
        taken[s.at] = s.line
    for word, gx, gy, no in room.ghosts:
        if not (0 < gx < W - 1 and 0 < gy < H - 1):
            room.warn("GHOST %s outside the room's floor (harmless)" % word, no)
    movable = {s.at for s in room.of("ENTITY", "MOVEABLE")}
    if movable:
        # an enemy that wanders (it cannot find the player) may push movable
        # stones: warn when an enemy can walk up to one
        grid = lm.Grid.of_room(room)
        for e in room.of("ENEMY"):
            walk = lm.flood(e.at, lambda t: not on_ring(*t) and grid.walkable(t, movable))
            if any(lm.step(t, d) in movable for t in walk for d in lm.DIRS):
                room.warn("the %s at %s can walk up to a movable stone and "
                          "push it while wandering" % (e.sub, e.at), e.line)


# ------------------------------------------------------- in-room movement

def port_kind(grid, t):
    return "door" if t in grid.doors else "stair" if t in grid.stairs else "item"


def analyse_room(room, bombs):
    """Returns ({entrance tile: set of ports reachable}, grid) and reports
    stone traps. Entrances: door centres and the player's start; ports: door
    centres, stairs and pickups. With bombs every cracked stone is gone."""
    grid = lm.Grid.of_room(room)
    entrances = [d.centre for d in room.doors.values()] + [s.at for s in room.of("PLAYER")]
    gone = frozenset() if bombs else None
    try:
        ex = lm.explore(grid, entrances, breakables=gone, come_back=bool(grid.stones),
                        limit=MAX_STATES)
    except lm.TooManyStates as e:
        room.err("movable stones: %s" % e)
        return {e: set() for e in entrances}, grid
    conn = {}
    for e, k in ex.starts.items():
        conn[e] = set().union(*(grid.ports(ex.regions[n]) for n in lm.reachable_from(ex, [k])))
    if grid.stones and not bombs:
        for k in ex.regions:
            on_door = [c for c in k[0] if c in grid.centres]
            if on_door:
                room.err("a movable stone can be pushed onto the door centre %s" % (on_door[0],))
                break
        for bad, port in lm.locks(ex, grid):
            room.err("movable stones can be pushed to %s, after which %s at %s "
                     "can never be reached again" % (list(bad[0]), port_kind(grid, port), port))
    return conn, grid


# ------------------------------------------------------------- the floors

class FloorGraph:
    def __init__(self, rooms, bombs, no_boss=False):
        self.by_name = {r.name: r for r in rooms}
        self.conn = {}
        self.grids = {}
        for r in rooms:
            self.conn[r.name], self.grids[r.name] = analyse_room(r, bombs)
        self.no_boss = no_boss

    def items_at(self, rname, ports):
        out = []
        grid = self.grids[rname]
        for p in ports:
            if p in grid.items:
                out.append((rname, p, grid.items[p]))
            elif p in grid.stairs:
                out.append((rname, p, "STAIR:" + grid.stairs[p]))
        return out

    def step(self, node, keys, boss_keys):
        """Entrances reachable in one door passage from entrance `node`."""
        rname, e = node
        room = self.by_name[rname]
        out = []
        for d in room.doors.values():
            if d.centre not in self.conn[rname].get(e, ()):
                continue
            if self.no_boss and d.kind == "BOSSDOOR":
                continue
            if not lm.door_opens(d.kind, d.count, keys, boss_keys):
                continue
            tgt = self.by_name.get(d.target)
            if tgt is None:
                continue
            a = lm.arrival(d.centre)
            if a in self.conn[d.target]:
                out.append((d.target, a))
        return out

    def closure(self, start, items=frozenset()):
        """Greedy play: take every pickup that can be reached, pass every door
        that opens. Returns (entrances reached, pickups taken)."""
        items = set(items)
        reached = {start}
        while True:
            keys = sum(1 for i in items if i[2] == "KEY")
            boss = sum(1 for i in items if i[2] == "BOSSKEY")
            changed = False
            for node in list(reached):
                for it in self.items_at(node[0], self.conn[node[0]][node[1]]):
                    if it not in items:
                        items.add(it)
                        changed = True
                for n in self.step(node, keys, boss):
                    if n not in reached:
                        reached.add(n)
                        changed = True
            if not changed:
                return reached, items


def check_floor(name, rooms, floor_names, errors, notes):
    players = [(r, s) for r in rooms for s in r.of("PLAYER")]
    if len(players) != 1:
        errors.append("floor %s: needs exactly one PLAYER line, has %d" % (name, len(players)))
        return None
    names = [r.name for r in rooms]
    for n in set(names):
        if names.count(n) > 1:
            errors.append("floor %s: room name %s used twice" % (name, n))
    by_name = {r.name: r for r in rooms}
    # doors in pairs
    for r in rooms:
        for side, d in r.doors.items():
            t = by_name.get(d.target)
            if t is None:
                r.err("door %s leads to %s, which is no room of this floor" % (side, d.target), d.line)
                continue
            back = t.doors.get(SIDES[side][3])
            if back is None or back.target != r.name:
                r.err("door %s leads to %s, but %s has no %s door back to %s"
                      % (side, d.target, d.target, SIDES[side][3], r.name), d.line)
    for r in rooms:
        for s in r.of("STAIR"):
            if s.target != "exit" and s.target not in floor_names:
                r.err("stair leads to floor %s, which does not exist" % s.target, s.line)
            if s.target == name:
                r.err("stair leads to its own floor", s.line)
    boss_doors = [d for r in rooms for d in r.doors.values() if d.kind == "BOSSDOOR"]
    boss_keys = [s for r in rooms for s in r.of("ITEM", "BOSSKEY")]
    for d in boss_doors:
        if d.count != len(boss_keys):
            errors.append("floor %s: a boss door wants exactly %d boss key(s), the "
                          "floor holds %d: a player taking them all is locked out"
                          % (name, d.count, len(boss_keys)))
    if any(r.errors for r in rooms):
        notes.append("floor %s: fix the room errors first; the ways through the "
                     "floor were not checked" % name)
        return None

    start_room, player = players[0]
    start = (start_room.name, player.at)
    plain = FloorGraph(rooms, bombs=False)
    blast = FloorGraph(rooms, bombs=True)
    reached, items = plain.closure(start)
    reached_b, items_b = blast.closure(start)
    rooms_plain = {n[0] for n in reached}
    rooms_bomb = {n[0] for n in reached_b}
    all_items = {(r.name, s.at, s.sub) for r in rooms for s in r.of("ITEM")}
    all_items |= {(r.name, s.at, "STAIR:" + s.target) for r in rooms for s in r.of("STAIR")}
    for r in rooms:
        if r.name not in rooms_bomb:
            errors.append("floor %s: room %s cannot be reached" % (name, r.name))
    for it in sorted(all_items - items_b):
        errors.append("floor %s: %s at %s in %s cannot be reached" % (name, it[2], it[1], it[0]))
    bombs_free = sum(1 for i in items if i[2] == "BOMB")
    if bombs_free >= 2 and not any(i[2].startswith("STAIR:") for i in items):
        # with a spare bomb lying ready, cracked stones may bar the way on:
        # a player who wastes one bomb still has another
        plain, reached, items = blast, reached_b, items_b
        rooms_plain = rooms_bomb
    hidden_rooms = sorted(rooms_bomb - rooms_plain)
    hidden_items = sorted(items_b - items)
    stairs = [i for i in items if i[2].startswith("STAIR:")]
    if not stairs:
        errors.append("floor %s: no stair can be reached without bombs" % name)
    for it in hidden_items:
        if it[2] in ("KEY", "BOSSKEY") or it[2].startswith("STAIR:"):
            errors.append("floor %s: %s in %s needs bombs; a player who wasted "
                          "bombs would be stuck" % (name, it[2], it[0]))
    # locked doors openable
    keys_total = sum(1 for i in items if i[2] == "KEY")
    for r in rooms:
        for d in r.doors.values():
            if d.kind == "DOOR" and d.count > keys_total:
                r.err("door %s needs %d keys, only %d can be collected"
                      % (d.sub, d.count, keys_total), d.line)
    # the exit behind the boss door
    exits = [(r.name, s) for r in rooms for s in r.of("STAIR") if s.target == "exit"]
    if exits:
        if not boss_doors:
            errors.append("floor %s: the exit stair is not behind a boss door" % name)
        else:
            nb = FloorGraph(rooms, bombs=True, no_boss=True)
            _, items_nb = nb.closure(start)
            if any(i[2] == "STAIR:exit" for i in items_nb):
                errors.append("floor %s: the exit stair can be reached without "
                              "passing the boss door" % name)
    # no soft lock: from every situation the stairs stay reachable
    goal = {i for i in items if i[2].startswith("STAIR:")}
    seen = set()
    q = deque([(start, frozenset())])
    stuck = []
    while q:
        node, have = q.popleft()
        if (node, have) in seen:
            continue
        seen.add((node, have))
        got = set(have)
        for it in plain.items_at(node[0], plain.conn[node[0]][node[1]]):
            if it[2] in ("KEY", "BOSSKEY"):
                got.add(it)
        got = frozenset(got)
        _, fin = plain.closure(node, got)
        if not (fin & goal):
            stuck.append((node, got))
            continue
        k = sum(1 for i in got if i[2] == "KEY")
        b = sum(1 for i in got if i[2] == "BOSSKEY")
        for n in plain.step(node, k, b):
            q.append((n, got))
    for node, got in stuck[:5]:
        errors.append("floor %s: a player in %s, come in at %s and holding %d "
                      "key(s), can no longer reach the stair" % (name, node[0], node[1],
                                                  sum(1 for i in got if i[2] == "KEY")))
    notes.append("floor %s: %d rooms, %d situations searched, stair(s) %s"
                 % (name, len(rooms), len(seen),
                    ", ".join(sorted("%s in %s" % (g[2][6:], g[0]) for g in goal))))
    notes.append("floor %s: keys %d, boss keys %d, bombs to pick up without blasting %d, "
                 "hearts %d" % (name, keys_total, len(boss_keys), bombs_free,
                                sum(1 for i in all_items if i[2] == "HPUP")))
    if hidden_rooms or hidden_items:
        notes.append("floor %s: only with bombs: rooms %s; pickups %s"
                     % (name, ", ".join(hidden_rooms) or "-",
                        ", ".join("%s in %s" % (i[2], i[0]) for i in hidden_items) or "-"))
        if bombs_free == 0:
            errors.append("floor %s: breakable stones hide things but no bomb can be "
                          "picked up" % name)
    return {"hidden_rooms": set(hidden_rooms), "start": start_room.name}


# ------------------------------------------------------------------ output

ROOM_CHARS = {
    ("ENTITY", "STONE"): "S", ("ENTITY", "BREAKABLE"): "B", ("ENTITY", "MOVEABLE"): "M",
    ("ITEM", "KEY"): "k", ("ITEM", "BOSSKEY"): "K", ("ITEM", "HPUP"): "h",
    ("ITEM", "DMGUP"): "d", ("ITEM", "SPDUP"): "f", ("ITEM", "BOMB"): "b",
    ("ENEMY", "SABER"): "s", ("ENEMY", "ARCHER"): "a", ("ENEMY", "SHIELDER"): "z",
}


def room_grid(room):
    g = [["#" if on_ring(x, y) else "." for x in range(W)] for y in range(H)]
    for d in room.doors.values():
        x, y = d.centre
        c = "B" if d.kind == "BOSSDOOR" else (str(d.count) if d.count else "=")
        g[y][x] = c
    for s in room.sprites:
        if s.kind in ("BACKGROUND", "DOOR", "BOSSDOOR"):
            continue
        x, y = s.at
        if s.kind == "PLAYER":
            g[y][x] = "P"
        elif s.kind == "STAIR":
            g[y][x] = "X" if s.target == "exit" else "T"
        else:
            g[y][x] = ROOM_CHARS[(s.kind, s.sub)]
    return ["".join(r) for r in g]


def floor_map(rooms, info):
    cells = {}
    for r in rooms:
        m = re.match(r"^room(\d)(\d)$", r.name)
        if not m:
            return None
        cells[(int(m.group(2)), int(m.group(1)))] = r
    maxx = max(c[0] for c in cells)
    maxy = max(c[1] for c in cells)
    out = []
    for y in range(maxy + 1):
        row, below = "", ""
        for x in range(maxx + 1):
            r = cells.get((x, y))
            if r is None:
                row += " " * 9
                below += " " * 9
            else:
                flags = ""
                if r.of("PLAYER"):
                    flags += "P"
                flags += "k" * len(r.of("ITEM", "KEY"))
                if r.of("ITEM", "BOSSKEY"):
                    flags += "K"
                for s in r.of("STAIR"):
                    flags += "X" if s.target == "exit" else "T"
                if r.music == "bosslevelsoundtrack":
                    flags += "*"
                if info and r.name in info["hidden_rooms"]:
                    flags += "?"
                row += "[%s%-4s]" % (r.name[4:], flags[:4])
                d = r.doors.get("RIGHT")
                if d:
                    row += "-B-" if d.kind == "BOSSDOOR" else ("-%d-" % d.count if d.count else "---")
                else:
                    row += "   "
                d = r.doors.get("BOTTOM")
                if d:
                    c = "B" if d.kind == "BOSSDOOR" else (str(d.count) if d.count else "|")
                    below += "   %s     " % c
                else:
                    below += " " * 9
        out.append(row.rstrip())
        if y < maxy:
            out.append(below.rstrip())
    out.append("")
    out.append("[YX ...] room roomYX   P start   k key   K boss key   X exit stair   "
               "T stair   * boss music   ? hidden (bombs needed)")
    out.append("--- / |  open door     -1- / 1  door for 1 (2, 3) keys     -B- / B  boss door")
    return "\n".join(out)


def main(argv):
    parser = argparse.ArgumentParser(description="Check every floor the way the game reads it.")
    parser.add_argument("--map", action="store_true", help="print the map of every floor of roomYX rooms")
    parser.add_argument("--rooms", action="store_true", help="draw every room as a 13 x 9 grid")
    lm.add_level_dir(parser)
    args = parser.parse_args(argv)
    floors = lm.load_or_say(args.level_dir)
    if floors is None:
        return 1
    errors, warnings, notes = [], [], []
    if "00" not in floors:
        errors.append("there is no floor 00 to start on")
    infos = {}
    for fname, rooms in floors.items():
        if not rooms:
            errors.append("floor %s is empty" % fname)
            continue
        for r in rooms:
            check_placement(r)
        infos[fname] = check_floor(fname, rooms, set(floors), errors, notes)
        for r in rooms:
            errors.extend(r.errors)
            warnings.extend(r.warnings)
    for fname, rooms in floors.items():
        if args.rooms:
            for r in sorted(rooms, key=lambda r: r.name):
                print("%s/%s  (%s)" % (fname, r.name, r.music))
                for line in room_grid(r):
                    print("    " + line)
            print()
        if args.map and len(rooms) > 1:
            m = floor_map(rooms, infos.get(fname))
            if m:
                print("Map of floor %s:\n" % fname)
                print(m)
                print()
    for n in notes:
        print("note:", n)
    for w in warnings:
        print("warning:", w)
    for e in errors:
        print("ERROR:", e)
    total = sum(len(r) for r in floors.values())
    print("%d floor(s), %d room(s): %s" % (len(floors), total,
                                          "OK" if not errors else "%d error(s)" % len(errors)))
    return 0 if not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
