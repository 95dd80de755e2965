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

--map prints the ASCII map of every floor whose rooms are named roomYX,
--rooms prints every room as a 13 x 9 character grid.
Exit status 0 when no error was found, 1 otherwise.
"""

import os
import re
import sys
from collections import deque

W, H = 13, 9
SIDES = {
    # side: (anchor, centre, front tile inside the room, opposite side)
    "TOP": ((5, 0), (6, 0), (6, 1), "BOTTOM"),
    "BOTTOM": ((5, 8), (6, 8), (6, 7), "TOP"),
    "LEFT": ((0, 3), (0, 4), (1, 4), "RIGHT"),
    "RIGHT": ((12, 3), (12, 4), (11, 4), "LEFT"),
}
ENEMIES = ("SABER", "ARCHER", "SHIELDER")
ITEMS = ("KEY", "BOSSKEY", "HPUP", "DMGUP", "SPDUP", "BOMB")
ENTITIES = ("STONE", "BREAKABLE", "MOVEABLE")
KEYWORDS = ("BACKGROUND", "DOOR", "BOSSDOOR", "STAIR", "PLAYER", "ENEMY",
            "ITEM", "ENTITY", "GHOST", "MUSIC")
INT_RE = re.compile(r"^[+-]?[0-9]+$")
DIRS = ((0, -1), (1, 0), (0, 1), (-1, 0))
MAX_STATES = 200000


def on_ring(x, y):
    return x == 0 or y == 0 or x == W - 1 or y == H - 1


class ParseError(Exception):
    pass


def whole(tok):
    if not INT_RE.match(tok):
        raise ParseError("not a whole number: %r" % tok)
    return int(tok)


def pos(xt, yt):
    x, y = whole(xt), whole(yt)
    if not (0 <= x < W and 0 <= y < H):
        raise ParseError("Position out of bounds")
    return (x, y)


class Sprite:
    def __init__(self, kind, sub, at, line, **extra):
        self.kind = kind      # keyword: DOOR, ITEM, ...
        self.sub = sub        # side / kind word
        self.at = at          # (x, y) or None
        self.line = line
        self.__dict__.update(extra)


class Room:
    def __init__(self, floor, path):
        self.floor = floor
        self.path = path
        self.file = os.path.basename(path)
        self.name = self.file.split(".")[0]
        self.music = "levelsoundtrack"
        self.sprites = []
        self.doors = {}       # side -> Sprite
        self.errors = []
        self.warnings = []
        self.first_sprite_keyword = None
        self.ghosts = []

    def err(self, msg, line=None):
        where = "%s/%s" % (self.floor, self.file)
        if line is not None:
            where += ":%d" % line
        self.errors.append("%s: %s" % (where, msg))

    def warn(self, msg, line=None):
        where = "%s/%s" % (self.floor, self.file)
        if line is not None:
            where += ":%d" % line
        self.warnings.append("%s: %s" % (where, msg))

    def of(self, kind, sub=None):
        return [s for s in self.sprites
                if s.kind == kind and (sub is None or s.sub == sub)]


def parse_room(floor, path, img_dir, sound_dir):
    room = Room(floor, path)
    with open(path, encoding="utf-8", errors="replace") as f:
        lines = f.read().split("\n")
    for no, raw in enumerate(lines, 1):
        line = raw.strip()
        if line.startswith("#"):
            continue
        toks = line.split()
        if not toks:
            continue
        kw = toks[0]
        try:
            if kw not in KEYWORDS:
                room.err("unknown keyword %r: the game skips this line silently"
                         % kw, no)
                continue
            if kw == "MUSIC":
                if len(toks) < 2:
                    raise ParseError("MUSIC needs a track name")
                room.music = toks[1]
                if sound_dir and not os.path.exists(
                        os.path.join(sound_dir, toks[1] + ".ogg")):
                    room.err("music file sound/%s.ogg is missing: the game "
                             "refuses to start" % toks[1], no)
                used = 2
            elif kw == "BACKGROUND":
                if len(toks) < 2:
                    raise ParseError("BACKGROUND needs a picture name")
                pic = os.path.join(img_dir, "room", "room_%s.png" % toks[1])
                if img_dir and os.path.isdir(img_dir) and not os.path.exists(pic):
                    room.err("picture %s does not exist" % pic, no)
                room.sprites.append(Sprite("BACKGROUND", toks[1], (0, 0), no))
                used = 2
            elif kw in ("DOOR", "BOSSDOOR"):
                if len(toks) < 3:
                    raise ParseError("%s needs a side and a room name" % kw)
                count = whole(toks[3]) if len(toks) > 3 else 0
                side = toks[1]
                if side not in SIDES:
                    room.err("door side %r is none of TOP BOTTOM LEFT RIGHT"
                             % side, no)
                    continue
                if side in room.doors:
                    room.err("second door in the %s wall" % side, no)
                if count < 0:
                    room.err("negative key count", no)
                if kw == "BOSSDOOR" and count == 0:
                    room.err("a boss door with key count 0 shuts for a player "
                             "who holds a boss key", no)
                anchor, centre, front, _ = SIDES[side]
                d = Sprite(kw, side, anchor, no, target=toks[2], count=count,
                           centre=centre, front=front)
                room.doors[side] = d
                room.sprites.append(d)
                used = 4
            elif kw == "STAIR":
                if len(toks) < 4:
                    raise ParseError("STAIR needs x, y and a floor name")
                room.sprites.append(Sprite("STAIR", toks[3], pos(toks[1], toks[2]),
                                           no, target=toks[3]))
                used = 4
            elif kw == "PLAYER":
                if len(toks) < 3:
                    raise ParseError("PLAYER needs x and y")
                room.sprites.append(Sprite("PLAYER", None, pos(toks[1], toks[2]), no))
                used = 3
            elif kw in ("ENEMY", "ITEM", "ENTITY"):
                if len(toks) < 4:
                    raise ParseError("%s needs a kind, x and y" % kw)
                at = pos(toks[2], toks[3])
                table = {"ENEMY": ENEMIES, "ITEM": ITEMS, "ENTITY": ENTITIES}[kw]
                if toks[1] not in table:
                    if kw == "ENEMY":
                        raise ParseError("unknown enemy %r" % toks[1])
                    room.err("unknown %s kind %r: the game skips this line silently"
                             % (kw, toks[1]), no)
                    continue
                room.sprites.append(Sprite(kw, toks[1], at, no))
                used = 4
            elif kw == "GHOST":
                if len(toks) < 4:
                    raise ParseError("GHOST needs a word, x and y")
                gx, gy = whole(toks[2]), whole(toks[3])
                room.ghosts.append((toks[1], gx, gy, no))
                used = 4
            if len(toks) > used:
                room.warn("tokens after %r are ignored by the game"
                          % " ".join(toks[:used]), no)
            if room.first_sprite_keyword is None and kw not in ("MUSIC", "GHOST"):
                room.first_sprite_keyword = (kw, toks[1] if len(toks) > 1 else "")
        except ParseError as e:
            room.err("Cannot parse line: '%s' (%s)"
                     % ("[" + ", ".join("'%s'" % t for t in toks) + "]", e), no)
    return room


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
        walls = {s.at for s in room.of("ENTITY") if s.sub != "MOVEABLE"}
        for e in room.of("ENEMY"):
            seen, todo = {e.at}, [e.at]
            while todo:
                x, y = todo.pop()
                for dx, dy in DIRS:
                    n = (x + dx, y + dy)
                    if n in movable:
                        room.warn("the %s at %s can walk up to a movable stone and "
                                  "push it while wandering" % (e.sub, e.at), e.line)
                        todo = []
                        break
                    if (n not in seen and 0 < n[0] < W - 1 and 0 < n[1] < H - 1
                            and n not in walls):
                        seen.add(n)
                        todo.append(n)


# ------------------------------------------------------- in-room movement

class RoomModel:
    """Tile model of one room for the player: plain stones block, breakable
    stones block unless `bombs`, movable stones are pushed as in the game."""

    def __init__(self, room, bombs):
        self.room = room
        self.centres = {d.centre for d in room.doors.values()}
        self.walls = set()
        self.stone_blocked = set()      # tiles a pushed stone may not enter
        stones = []
        for s in room.sprites:
            if s.kind in ("DOOR", "BOSSDOOR", "BACKGROUND"):
                self.stone_blocked.add(s.at)
                continue
            if s.kind == "ENTITY":
                if s.sub == "MOVEABLE":
                    stones.append(s.at)
                    continue
                if s.sub == "BREAKABLE" and bombs:
                    continue
                self.walls.add(s.at)
            if s.kind in ("ITEM", "STAIR", "ENTITY"):
                # items lie until collected; a stone cannot be pushed onto
                # them meanwhile (counted as blocking). Enemies are not:
                # they walk and die, and a stone that only an archer's death
                # frees is a lesson in the bow
                self.stone_blocked.add(s.at)
        self.stones0 = tuple(sorted(stones))
        self.ports = {}       # tile -> description
        for d in room.doors.values():
            self.ports[d.centre] = ("door", d)
        for s in room.sprites:
            if s.kind in ("ITEM", "STAIR", "PLAYER"):
                self.ports[s.at] = (s.kind.lower(), s)

    def walkable(self, t):
        x, y = t
        if not (0 <= x < W and 0 <= y < H):
            return False
        if on_ring(x, y) and t not in self.centres:
            return False
        return t not in self.walls

    def region(self, start, stones):
        seen = {start}
        q = [start]
        while q:
            x, y = q.pop()
            for dx, dy in DIRS:
                n = (x + dx, y + dy)
                if n not in seen and self.walkable(n) and n not in stones:
                    seen.add(n)
                    q.append(n)
        return seen

    def pushes(self, reg, stones):
        out = []
        sset = set(stones)
        for (x, y) in reg:
            for dx, dy in DIRS:
                s = (x + dx, y + dy)
                if s not in sset:
                    continue
                t = (s[0] + dx, s[1] + dy)
                tx, ty = t
                if not (0 <= tx < W and 0 <= ty < H):
                    continue
                if t in sset or t in self.walls or t in self.stone_blocked:
                    continue
                if on_ring(tx, ty) and t not in self.centres:
                    continue
                ns = tuple(sorted((sset - {s}) | {t}))
                out.append(((x, y), ns))
        return out

    def explore(self, entrances):
        """Search over (stones, player region). Returns (states, edges,
        region_of) where a state is (stones, canonical tile)."""
        states = {}
        edges = {}
        q = deque()

        def add(stones, tile):
            reg = self.region(tile, set(stones))
            key = (stones, min(reg))
            if key not in states:
                states[key] = reg
                edges[key] = set()
                q.append(key)
            return key

        starts = {e: add(self.stones0, e) for e in entrances}
        door_tiles = [c for c in self.centres]
        while q:
            if len(states) > MAX_STATES:
                raise RuntimeError("too many stone positions to search")
            key = q.popleft()
            stones, _ = key
            reg = states[key]
            for (p, ns) in self.pushes(reg, stones):
                edges[key].add(add(ns, p))
            # leaving through one door and coming back through another
            if self.stones0 and len(door_tiles) > 1:
                inside = [c for c in door_tiles if c in reg]
                if inside:
                    for c in door_tiles:
                        if c not in reg and c not in stones:
                            edges[key].add(add(stones, c))
        return starts, states, edges


def analyse_room(room, bombs):
    """Returns {entrance tile: set of port tiles reachable} and reports
    stone traps. Entrances: door centres and the player's start."""
    m = RoomModel(room, bombs)
    entrances = [d.centre for d in room.doors.values()]
    entrances += [s.at for s in room.of("PLAYER")]
    if not m.stones0:
        return {e: {p for p in m.region(e, set()) if p in m.ports} for e in entrances}, m
    try:
        starts, states, edges = m.explore(entrances)
    except RuntimeError as e:
        room.err("movable stones: %s" % e)
        return {e: set() for e in entrances}, m
    conn = {}
    for e, k in starts.items():
        seen = {k}
        q = [k]
        ports = set()
        while q:
            s = q.pop()
            ports |= {p for p in states[s] if p in m.ports}
            for n in edges[s]:
                if n not in seen:
                    seen.add(n)
                    q.append(n)
        conn[e] = ports
    if not bombs:
        # traps: a stone on a door centre, or a reachable state from which a
        # port that could be reached at first never can be again
        rev = {k: set() for k in states}
        for k, ns in edges.items():
            for n in ns:
                rev[n].add(k)
        reached = set()
        for k in starts.values():
            reached.add(k)
        q = list(reached)
        while q:
            s = q.pop()
            for n in edges[s]:
                if n not in reached:
                    reached.add(n)
                    q.append(n)
        for k in reached:
            on_door = [c for c in k[0] if c in m.centres]
            if on_door:
                room.err("a movable stone can be pushed onto the door centre %s"
                         % (on_door[0],))
                break
        all_ports = set().union(*conn.values()) if conn else set()
        # the start tile is no goal: nothing calls the player back to it
        all_ports = {p for p in all_ports if m.ports[p][0] != "player"}
        for port in sorted(all_ports):
            good = {k for k in states if port in states[k]}
            q = list(good)
            while q:
                s = q.pop()
                for p in rev[s]:
                    if p not in good:
                        good.add(p)
                        q.append(p)
            bad = [k for k in reached if k not in good]
            if bad:
                stones = bad[0][0]
                room.err("movable stones can be pushed to %s, after which %s at %s "
                         "can never be reached again"
                         % (list(stones), m.ports[port][0], port))
    return conn, m


# ------------------------------------------------------------- the floors

def load(level_dir):
    img_dir = os.path.join(os.path.dirname(os.path.abspath(level_dir)), "img")
    sound_dir = os.path.join(os.path.dirname(os.path.abspath(level_dir)), "sound")
    floors = {}
    for entry in sorted(os.listdir(level_dir)):
        fdir = os.path.join(level_dir, entry)
        if not os.path.isdir(fdir):
            continue
        rooms = []
        for f in sorted(os.listdir(fdir)):
            rooms.append(parse_room(entry, os.path.join(fdir, f), img_dir,
                                    sound_dir if os.path.isdir(sound_dir) else None))
        floors[entry] = rooms
    return floors


def door_open(door, keys, boss_keys):
    if door.kind == "DOOR":
        return keys >= door.count
    return boss_keys == door.count


def arrival(centre):
    x, y = centre
    if x == 0:
        return (12, y)
    if x == 12:
        return (0, y)
    if y == 0:
        return (x, 8)
    return (x, 0)


class FloorGraph:
    def __init__(self, rooms, bombs, no_boss=False):
        self.by_name = {r.name: r for r in rooms}
        self.conn = {}
        self.models = {}
        for r in rooms:
            self.conn[r.name], self.models[r.name] = analyse_room(r, bombs)
        self.no_boss = no_boss

    def items_at(self, rname, ports):
        out = []
        for p in ports:
            kind, s = self.models[rname].ports[p]
            if kind == "item":
                out.append((rname, p, s.sub))
            elif kind == "stair":
                out.append((rname, p, "STAIR:" + s.target))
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
            if not door_open(d, keys, boss_keys):
                continue
            tgt = self.by_name.get(d.target)
            if tgt is None:
                continue
            a = arrival(d.centre)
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


def load_from_args(args):
    """The floors of the level folder named first in args (default: the
    repository's res/lvl), or None after one line when there is no such folder."""
    here = os.path.dirname(os.path.abspath(__file__))
    level_dir = os.path.normpath(args[0] if args else os.path.join(here, "..", "..", "res", "lvl"))
    if not os.path.isdir(level_dir):
        print("no level directory %s" % level_dir, flush=True)
        return None
    return load(level_dir)


def main(argv):
    args = [a for a in argv if not a.startswith("--")]
    floors = load_from_args(args)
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
        if "--rooms" in argv:
            for r in sorted(rooms, key=lambda r: r.name):
                print("%s/%s  (%s)" % (fname, r.name, r.music))
                for line in room_grid(r):
                    print("    " + line)
            print()
        if "--map" in argv and len(rooms) > 1:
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
