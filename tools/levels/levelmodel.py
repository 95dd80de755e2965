"""The level model that every level tool builds on.

One place for each rule of the game's rooms:

  * the room reader: room files read byte for byte the way the game reads
    them (a leading byte-order mark, "\\r\\n", "\\r" and "\\n" line ends,
    blanks and tabs between words, "#" comments) with what each line gives
    (`read_lines`, `describe`, `list_form`), and the room as the tools see it
    (`Room`, `load`),
  * the grid: 13 x 9 tiles, the wall ring, the door tiles and where a player
    arrives through a door (`SIDES`, `on_ring`, `arrival`, `Grid`),
  * one flood fill (`flood`), one stone push (`Grid.push`), one search over
    every arrangement the player can push the stones into (`explore`), one
    search for what can still be reached (`still_reaching`) and the soft-lock
    check built on them (`first_lock`).

Nothing here prints (but `load_or_say`'s one line for a missing folder);
the tools decide what to report.
"""

import os
import re
from collections import deque, namedtuple

W, H = 13, 9
DIRS = ((0, -1), (1, 0), (0, 1), (-1, 0))
DIR_NAME = {(0, -1): "up", (1, 0): "right", (0, 1): "down", (-1, 0): "left"}

# side: the door's top-left tile, its centre in the ring, the tile in front of
# it inside the room, the side of the door back, and the step that goes out.
Side = namedtuple("Side", "anchor centre front opposite out")
SIDES = {
    "TOP": Side((5, 0), (6, 0), (6, 1), "BOTTOM", (0, -1)),
    "BOTTOM": Side((5, 8), (6, 8), (6, 7), "TOP", (0, 1)),
    "LEFT": Side((0, 3), (0, 4), (1, 4), "RIGHT", (-1, 0)),
    "RIGHT": Side((12, 3), (12, 4), (11, 4), "LEFT", (1, 0)),
}
ENEMIES = ("SABER", "ARCHER", "SHIELDER")
ITEMS = ("KEY", "BOSSKEY", "HPUP", "DMGUP", "SPDUP", "BOMB")
ENTITIES = ("STONE", "BREAKABLE", "MOVEABLE")
KEYWORDS = ("BACKGROUND", "DOOR", "BOSSDOOR", "STAIR", "PLAYER", "ENEMY",
            "ITEM", "ENTITY", "GHOST", "MUSIC")
DEFAULT_MUSIC = "levelsoundtrack"


def on_ring(x, y):
    return x == 0 or y == 0 or x == W - 1 or y == H - 1


def on_grid(t):
    return 0 <= t[0] < W and 0 <= t[1] < H


def manhattan(a, b):
    return abs(a[0] - b[0]) + abs(a[1] - b[1])


def step(t, d):
    return (t[0] + d[0], t[1] + d[1])


def arrival(centre):
    """Where a player who leaves through the door centre `centre` arrives in
    the next room: the same row or column at the opposite wall, x first."""
    x, y = centre
    if x == 0:
        return (W - 1, y)
    if x == W - 1:
        return (0, y)
    if y == 0:
        return (x, H - 1)
    return (x, 0)


def door_opens(kind, count, keys, boss_keys):
    """Keys are counted, never spent; a boss door wants exactly its count."""
    if kind == "BOSSDOOR":
        return boss_keys == count
    return keys >= count


def blast_area(t):
    """The 3 x 3 tiles a bomb on t blasts."""
    x, y = t
    return {(x + i, y + j) for i in (-1, 0, 1) for j in (-1, 0, 1)}


# ------------------------------------------------------------ the room reader

BYTE_ORDER_MARK = b"\xef\xbb\xbf"
BLANKS = b" \t\r\n\v\f"
INT_MIN, INT_MAX = -2 ** 31, 2 ** 31 - 1
_WHOLE = re.compile(rb"^[+-]?[0-9]+\Z")


class ParseError(Exception):
    """A line the game reports with "Cannot parse line" and skips."""


def split(line):
    """The words of one line (bytes), split at the game's blanks only."""
    return [w for w in re.split(b"[" + re.escape(BLANKS) + b"]+", line) if w]


def read_lines(data):
    """(line number, words) for every line of a room file (bytes) that is
    neither blank nor a comment, exactly as the game splits the file."""
    if data.startswith(BYTE_ORDER_MARK):
        data = data[len(BYTE_ORDER_MARK):]
    # "\r\n" is one line end; a lone "\r" or "\n" is one as well
    for no, line in enumerate(re.split(rb"\r\n|\r|\n", data), 1):
        words = split(line)
        if words and not words[0].startswith(b"#"):
            yield no, words


def to_int(word):
    """A whole decimal number, held at the ends of a 32-bit int as the game holds it."""
    if not _WHOLE.match(word if isinstance(word, bytes) else word.encode()):
        raise ParseError("not a whole number: %r" % word)
    return max(INT_MIN, min(INT_MAX, int(word)))


def list_form(words):
    """The words as the game's "Cannot parse line" report shows them (bytes)."""
    shown, out = 16, b"["
    for i, w in enumerate(words):
        if i > 0:
            out += b", "
        if i == shown or len(out) >= 1024:
            out += b"..."
            break
        out += b"'"
        for at, byte in enumerate(w):
            if at == 64:
                out += b"..."
                break
            out += b"\\x%02x" % byte if byte < 0x20 or byte == 0x7f else bytes([byte])
        out += b"'"
    return out + b"]"


def report(words):
    """The game's whole report line for a line it cannot read (bytes)."""
    return b"Cannot parse line: '" + list_form(words) + b"'"


# What a line describes: keyword, word (side, kind or name), target (room or
# floor), tile, key count. `describe` gives None for a line the game skips
# without a word, and raises ParseError for one it reports.
Line = namedtuple("Line", "keyword word target at count")


def _tile(words, i):
    x, y = to_int(words[i]), to_int(words[i + 1])
    if not (0 <= x < W and 0 <= y < H):
        raise ParseError("Position out of bounds")
    return (x, y)


def _need(words, n, what):
    if len(words) < n:
        raise ParseError("%s needs %s" % (words[0].decode("utf-8", "replace"), what))


def _text(word):
    # bytes that are no UTF-8 show as U+FFFD, as they did when the tools read text
    return word.decode("utf-8", "replace")


def describe(words):
    kw = words[0]
    if kw in (b"BACKGROUND", b"MUSIC"):
        _need(words, 2, "a name")
        return Line(_text(kw), _text(words[1]), None, None, 0)
    if kw in (b"DOOR", b"BOSSDOOR"):
        _need(words, 3, "a side and a room name")
        count = to_int(words[3]) if len(words) > 3 else 0
        return Line(_text(kw), _text(words[1]), _text(words[2]), None, count)
    if kw == b"STAIR":
        _need(words, 4, "x, y and a floor name")
        return Line("STAIR", None, _text(words[3]), _tile(words, 1), 0)
    if kw == b"PLAYER":
        _need(words, 3, "x and y")
        return Line("PLAYER", None, None, _tile(words, 1), 0)
    if kw in (b"ENEMY", b"ITEM", b"ENTITY", b"GHOST"):
        _need(words, 4, "a kind, x and y")
        # the numbers must be numbers before the kind word counts
        to_int(words[2])
        to_int(words[3])
        kinds = {b"ENEMY": ENEMIES, b"ITEM": ITEMS, b"ENTITY": ENTITIES, b"GHOST": ()}[kw]
        if _text(words[1]) not in kinds:
            if kw == b"ENEMY":
                raise ParseError("unknown enemy %r" % _text(words[1]))
            return None
        return Line(_text(kw), _text(words[1]), None, _tile(words, 2), 0)
    return None


# --------------------------------------------------------------- the room

class Sprite:
    def __init__(self, kind, sub, at, line, **extra):
        self.kind = kind      # keyword: DOOR, ITEM, ...
        self.sub = sub        # side / kind word
        self.at = at          # (x, y)
        self.line = line
        self.__dict__.update(extra)


class Room:
    """One room file as the game reads it, with what a designer should hear
    about: lines the game skips in silence, words it ignores, files it lacks."""

    def __init__(self, floor, path):
        self.floor = floor
        self.path = path
        self.file = os.path.basename(path)
        self.name = self.file.split(".")[0]
        self.music = DEFAULT_MUSIC
        self.sprites = []
        self.doors = {}       # side -> Sprite
        self.errors = []
        self.warnings = []
        self.first_sprite_keyword = None
        self.ghosts = []

    def err(self, msg, line=None):
        self.errors.append(self._where(line) + msg)

    def warn(self, msg, line=None):
        self.warnings.append(self._where(line) + msg)

    def _where(self, line):
        return "%s/%s%s: " % (self.floor, self.file, "" if line is None else ":%d" % line)

    def of(self, kind, sub=None):
        return [s for s in self.sprites if s.kind == kind and (sub is None or s.sub == sub)]


# how many words each keyword uses; the game ignores the rest
USED_WORDS = {"BACKGROUND": 2, "MUSIC": 2, "DOOR": 4, "BOSSDOOR": 4, "STAIR": 4, "PLAYER": 3,
              "ENEMY": 4, "ITEM": 4, "ENTITY": 4, "GHOST": 4}


def read_room(floor, path, img_dir=None, sound_dir=None):
    with open(path, "rb") as f:
        return parse_room(floor, path, f.read(), img_dir, sound_dir)


def parse_room(floor, path, data, img_dir=None, sound_dir=None):
    room = Room(floor, path)
    for no, words in read_lines(data):
        kw = _text(words[0])
        try:
            line = describe(words)
        except ParseError as e:
            room.err("Cannot parse line: '%s' (%s)" % (_text(list_form(words)), e), no)
            continue
        if line is None and kw not in KEYWORDS:
            room.err("unknown keyword %r: the game skips this line silently" % kw, no)
            continue
        if line is None and kw != "GHOST":
            room.err("unknown %s kind %r: the game skips this line silently" % (kw, _text(words[1])), no)
            continue
        if line is None:
            room.ghosts.append((_text(words[1]), to_int(words[2]), to_int(words[3]), no))
        if not _add(room, line, no, img_dir, sound_dir):
            continue
        if len(words) > USED_WORDS[kw]:
            room.warn("tokens after %r are ignored by the game"
                      % " ".join(_text(w) for w in words[:USED_WORDS[kw]]), no)
        if room.first_sprite_keyword is None and kw not in ("MUSIC", "GHOST"):
            room.first_sprite_keyword = (kw, _text(words[1]) if len(words) > 1 else "")
    return room


def _add(room, line, no, img_dir, sound_dir):
    """Puts what the line gives into the room; False for a line the checker
    rejects on its own (a door side the game does not know)."""
    if line is None:
        return True
    kw = line.keyword
    if kw == "MUSIC":
        room.music = line.word
        if sound_dir and not os.path.exists(os.path.join(sound_dir, line.word + ".ogg")):
            room.err("music file sound/%s.ogg is missing: the game refuses to start" % line.word, no)
    elif kw == "BACKGROUND":
        pic = os.path.join(img_dir or "", "room", "room_%s.png" % line.word)
        if img_dir and os.path.isdir(img_dir) and not os.path.exists(pic):
            room.err("picture %s does not exist" % pic, no)
        room.sprites.append(Sprite("BACKGROUND", line.word, (0, 0), no))
    elif kw in ("DOOR", "BOSSDOOR"):
        side = SIDES.get(line.word)
        if side is None:
            room.err("door side %r is none of TOP BOTTOM LEFT RIGHT" % line.word, no)
            return False
        if line.word in room.doors:
            room.err("second door in the %s wall" % line.word, no)
        if line.count < 0:
            room.err("negative key count", no)
        if kw == "BOSSDOOR" and line.count == 0:
            room.err("a boss door with key count 0 shuts for a player who holds a boss key", no)
        d = Sprite(kw, line.word, side.anchor, no, target=line.target, count=line.count,
                   centre=side.centre, front=side.front)
        room.doors[line.word] = d
        room.sprites.append(d)
    elif kw == "STAIR":
        room.sprites.append(Sprite("STAIR", line.target, line.at, no, target=line.target))
    else:
        room.sprites.append(Sprite(kw, line.word, line.at, no))
    return True


def load(level_dir):
    """{floor name: [Room]} for every floor directory below level_dir, in
    name order, every entry of a floor read as a room file."""
    res = os.path.dirname(os.path.abspath(level_dir))
    img_dir = os.path.join(res, "img")
    sound_dir = os.path.join(res, "sound")
    floors = {}
    for entry in sorted(os.listdir(level_dir)):
        fdir = os.path.join(level_dir, entry)
        if os.path.isdir(fdir):
            floors[entry] = [read_room(entry, os.path.join(fdir, f), img_dir,
                                       sound_dir if os.path.isdir(sound_dir) else None)
                             for f in sorted(os.listdir(fdir))]
    return floors


def default_levels():
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.normpath(os.path.join(here, "..", "..", "res", "lvl"))


def load_or_say(level_dir):
    """The floors of level_dir, or None after one line when there is no such folder."""
    level_dir = os.path.normpath(level_dir or default_levels())
    if not os.path.isdir(level_dir):
        print("no level directory %s" % level_dir, flush=True)
        return None
    return load(level_dir)


def add_level_dir(parser):
    parser.add_argument("level_dir", nargs="?", default=None,
                        help="the folder of floor directories (default: res/lvl)")


def route_entries(rooms, path):
    """The rooms of a path of room names with the tile the player enters each
    by (the start tile for the first); None when two rooms are not joined."""
    by_name = {r.name: r for r in rooms}
    player = [s.at for r in rooms for s in r.of("PLAYER") if r.name == path[0]]
    out = [(path[0], player[0] if player else None)]
    for a, b in zip(path, path[1:]):
        doors = [d for d in by_name[a].doors.values() if d.target == b]
        if not doors:
            return None
        out.append((b, arrival(doors[0].centre)))
    return out


# ---------------------------------------------------------------- the grid

class Grid:
    """What never changes in a room: fixed stones, door centres, stairs, and
    where the pickups, cracked stones and movable stones start. A player or a
    pushed stone enters the wall ring only on a door's centre."""

    def __init__(self, walls=(), centres=(), breakables=(), stones=(), items=None, stairs=None,
                 doors=None, player=None, enemies=(), name=None):
        self.name = name
        self.walls = frozenset(walls)
        self.doors = dict(doors or {})            # centre tile -> door sprite
        self.centres = frozenset(centres) | frozenset(self.doors)
        self.breakables = frozenset(breakables)
        self.stones = tuple(sorted(stones))
        self.items = dict(items or {})            # tile -> kind
        self.stairs = dict(stairs or {})          # tile -> floor it leads to
        self.player = player
        self.enemies = list(enemies)              # [(kind, tile)]
        self.open = frozenset((x, y) for x in range(W) for y in range(H)
                              if (not on_ring(x, y) or (x, y) in self.centres)
                              and (x, y) not in self.walls)

    @classmethod
    def of_room(cls, room):
        players = room.of("PLAYER")
        return cls(walls=[s.at for s in room.of("ENTITY", "STONE")],
                   breakables=[s.at for s in room.of("ENTITY", "BREAKABLE")],
                   stones=[s.at for s in room.of("ENTITY", "MOVEABLE")],
                   items={s.at: s.sub for s in room.of("ITEM")},
                   stairs={s.at: s.target for s in room.of("STAIR")},
                   doors={d.centre: d for d in room.doors.values()},
                   player=players[0].at if players else None,
                   enemies=[(s.sub, s.at) for s in room.of("ENEMY")], name=room.name)

    def walkable(self, t, stones=(), breakables=None):
        """A creature may step onto t (stones and cracked stones as they lie now)."""
        brk = self.breakables if breakables is None else breakables
        return t in self.open and t not in brk and t not in stones

    def push(self, stone, d, stones, breakables=None, items=None):
        """The stones after the one on `stone` slides one step d, or None when
        the tile beyond holds anything at all (stone, pickup, stair) or is wall."""
        items = self.items if items is None else items
        beyond = step(stone, d)
        if not self.walkable(beyond, stones, breakables) or beyond in items or beyond in self.stairs:
            return None
        return tuple(sorted((set(stones) - {stone}) | {beyond}))

    def region(self, start, stones, breakables=None, through_stairs=False):
        """The tiles a player on start walks to without pushing; a stair ends
        the walk (stepping on it leaves the floor) unless through_stairs."""
        sset = set(stones)
        return flood(start, lambda t: self.walkable(t, sset, breakables)
                     and (through_stairs or t not in self.stairs))

    def ports(self, reg, items=None):
        """Door centres, stairs and pickups a player in reg can reach."""
        items = self.items if items is None else items
        out = {t for t in reg if t in self.doors or t in items}
        for t in reg:
            out |= {step(t, d) for d in DIRS if step(t, d) in self.stairs}
        return out


def flood(start, passable):
    """Every tile joined to start by steps onto passable tiles."""
    seen = {start}
    todo = [start]
    while todo:
        t = todo.pop()
        for d in DIRS:
            n = step(t, d)
            if n not in seen and passable(n):
                seen.add(n)
                todo.append(n)
    return seen


def push_moves(grid, reg, stones, breakables=None, items=None):
    """(player tile, stone, direction, stones after) for every push a player
    in reg can make."""
    for t in reg:
        for d in DIRS:
            s = step(t, d)
            if s in stones:
                ns = grid.push(s, d, stones, breakables, items)
                if ns is not None:
                    yield t, s, d, ns


class TooManyStates(RuntimeError):
    pass


class Explored:
    """Every situation of one room the player can bring about: a situation is
    (stones, pickups left, the smallest tile of the player's region). In
    breadth-first order, with the step that first made each (`parent`) and
    every step between them (`edges`)."""

    def __init__(self):
        self.regions = {}     # situation -> region, in the order found
        self.parent = {}      # situation -> (previous situation or None, action)
        self.edges = {}       # situation -> set of situations one action away
        self.starts = {}      # entrance tile -> situation


def explore(grid, entrances, items=None, breakables=None, take=False, come_back=True,
            limit=300000):
    """Search every arrangement the player can push the stones into, coming in
    on any of the entrance tiles. Actions: push a stone, take a pickup (when
    `take`), and, with `come_back`, leave through a door and come back in
    through another one no stone blocks. Raises TooManyStates past `limit`."""
    items0 = frozenset(grid.items if items is None else items)
    ex = Explored()
    todo = deque()

    def add(stones, its, tile, prev, action):
        reg = grid.region(tile, stones, breakables)
        k = (stones, its, min(reg))
        if k not in ex.regions:
            ex.regions[k] = reg
            ex.parent[k] = (prev, action)
            ex.edges[k] = set()
            todo.append(k)
        if prev is not None:
            ex.edges[prev].add(k)
        return k

    for e in entrances:
        if e not in grid.stones:
            ex.starts[e] = add(grid.stones, items0, e, None, ("enter", e))
    while todo:
        if len(ex.regions) > limit:
            raise TooManyStates("too many stone positions to search (over %d)" % limit)
        k = todo.popleft()
        stones, its, _ = k
        reg = ex.regions[k]
        for t, s, d, ns in push_moves(grid, reg, stones, breakables, its):
            add(ns, its, t, k, ("push", s, d))
        if take:
            for t in reg & its:
                add(stones, its - {t}, t, k, ("take", t))
        if come_back and any(c in reg for c in grid.doors):
            for c in grid.doors:
                if c not in reg and c not in stones:
                    add(stones, its, c, k, ("enter", c))
    return ex


def reachable_from(ex, starts):
    """The situations that follow from any of starts."""
    seen = set(starts)
    todo = list(seen)
    while todo:
        for n in ex.edges[todo.pop()]:
            if n not in seen:
                seen.add(n)
                todo.append(n)
    return seen


def still_reaching(ex, goal):
    """The situations from which some situation of goal can still be brought about."""
    back = {k: set() for k in ex.regions}
    for k, ns in ex.edges.items():
        for n in ns:
            back[n].add(k)
    good = set(goal)
    todo = list(good)
    while todo:
        for p in back[todo.pop()]:
            if p not in good:
                good.add(p)
                todo.append(p)
    return good


def locks(ex, grid):
    """For each door centre, stair or pickup the room offers, in tile order,
    the first situation (breadth first) after which it can never be reached
    again: (situation, port). A pickup counts as reached once taken."""
    items0 = frozenset(grid.items)
    wanted = set()
    for k, reg in ex.regions.items():
        wanted |= grid.ports(reg, k[1])
    for p in sorted(wanted):
        good = still_reaching(ex, [k for k, reg in ex.regions.items()
                                   if p in grid.ports(reg, k[1]) or (p in items0 and p not in k[1])])
        bad = next((k for k in ex.regions if k not in good), None)
        if bad is not None:
            yield bad, p


def first_lock(ex, grid):
    """The soft lock of `locks` found first, or (None, None) when the room cannot lock."""
    return next(locks(ex, grid), (None, None))


def actions_to(ex, k):
    """The actions that first brought about situation k, from its entrance on."""
    acts = []
    while k is not None:
        k, act = ex.parent[k]
        acts.append(act)
    acts.reverse()
    return acts
