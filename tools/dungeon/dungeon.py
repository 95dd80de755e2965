"""Room-file writer for the dungeon's design scripts.

A room is drawn as its 11 x 7 inside (the wall ring is implied) with one
character per tile:

    .  floor            S  stone          B  cracked stone   M  movable stone
    P  player start     T  stair          s  saber           a  archer
    z  shielder         k  key            K  boss key        h  heart
    d  damage upgrade   f  speed upgrade  b  bomb

Doors are added per floor with `link`, which writes both sides of a pair.
`Floor.write` writes one room file per room. The level rules are the level
tool's (telmarch-levels, src/level): build.py has it check what the scripts
write, along each floor's critical path (`Floor.path`).
"""
import os

# A door's side: the side of the door back, its centre in the wall ring and
# the tile in front of it inside the room, as the room files place doors.
OPPOSITE = {"TOP": "BOTTOM", "BOTTOM": "TOP", "LEFT": "RIGHT", "RIGHT": "LEFT"}
CENTRE = {"TOP": (6, 0), "BOTTOM": (6, 8), "LEFT": (0, 4), "RIGHT": (12, 4)}
FRONT = {"TOP": (6, 1), "BOTTOM": (6, 7), "LEFT": (1, 4), "RIGHT": (11, 4)}

ENTITY = {"S": "STONE", "B": "BREAKABLE", "M": "MOVEABLE"}
ITEM = {"k": "KEY", "K": "BOSSKEY", "h": "HPUP", "d": "DMGUP", "f": "SPDUP", "b": "BOMB"}
ENEMY = {"s": "SABER", "a": "ARCHER", "z": "SHIELDER"}


class Room:
    def __init__(self, name, grid, comment, bg, music=None, stair=None, notes=None):
        rows = [r for r in grid.strip().split("\n")]
        rows = [r.strip() for r in rows]
        if len(rows) != 7 or any(len(r) != 11 for r in rows):
            raise SystemExit("%s: the inside must be 11 x 7 tiles, got %s"
                             % (name, [len(r) for r in rows]))
        self.name, self.comment, self.bg, self.music, self.stair = name, comment, bg, music, stair
        self.tiles = {}
        for y, row in enumerate(rows, 1):
            for x, ch in enumerate(row, 1):
                if ch != ".":
                    self.tiles[(x, y)] = ch
        self.doors = {}            # side -> (target, keyword, count)
        self.notes = dict(notes or {})  # tile -> a comment written above its line
        self.later = []            # tiles placed after the room was drawn, written last in their group

    def place(self, tile, ch, note=None):
        """Puts one more thing on a drawn room, after the play-through showed
        it was wanted (a heart where the fights ran dry); its line follows the
        drawn ones of its group, so the rest of the file stays as it was."""
        if tile in self.tiles:
            raise SystemExit("%s: %s is taken by %r" % (self.name, tile, self.tiles[tile]))
        self.tiles[tile] = ch
        self.later.append(tile)
        if note:
            self.notes[tile] = note

    def of(self, chars):
        return sorted(t for t, c in self.tiles.items() if c in chars)

    def text(self):
        out = ["# %s - %s" % (self.name, line) if i == 0 else "# " + line
               for i, line in enumerate(self.comment.strip().split("\n"))]
        out.append("BACKGROUND %s" % self.bg)
        if self.music:
            out.append("MUSIC %s" % self.music)
        out.append("")
        for side in ("TOP", "BOTTOM", "LEFT", "RIGHT"):
            if side in self.doors:
                target, kw, count = self.doors[side]
                out.append("%s %s %s%s" % (kw, side, target,
                                           (" %d" % count) if count or kw == "BOSSDOOR" else ""))
        for (x, y) in self.of("T"):
            out.append("STAIR %d %d %s" % (x, y, self.stair))
        for (x, y) in self.of("P"):
            out.append("PLAYER %d %d" % (x, y))
        groups = (("stones", ENTITY, "ENTITY"), ("pickups", ITEM, "ITEM"), ("enemies", ENEMY, "ENEMY"))
        for title, table, kw in groups:
            drawn = sorted((t for t in self.tiles if t not in self.later), key=lambda t: (t[1], t[0]))
            lines = []
            for (x, y) in drawn + self.later:
                c = self.tiles[(x, y)]
                if c in table:
                    if (x, y) in self.notes:
                        lines.append("# " + self.notes[(x, y)])
                    lines.append("%s %s %d %d" % (kw, table[c], x, y))
            if lines:
                out += ["", "# " + title] + lines
        return "\n".join(out) + "\n"


class Floor:
    def __init__(self, name, directory):
        self.name, self.dir = name, directory
        self.rooms = {}
        self.path = []             # the critical path, room by room

    def room(self, name, grid, comment, bg, music=None, stair=None, notes=None):
        if name in self.rooms:
            raise SystemExit("room %s drawn twice" % name)
        self.rooms[name] = Room(name, grid, comment, bg, music, stair, notes)
        return self.rooms[name]

    def link(self, a, side, b, count=0, boss=False):
        kw = "BOSSDOOR" if boss else "DOOR"
        back = OPPOSITE[side]
        for r, s, t in ((a, side, b), (b, back, a)):
            if s in self.rooms[r].doors:
                raise SystemExit("%s has two %s doors" % (r, s))
            self.rooms[r].doors[s] = (t, kw, count)

    def write(self, directory=None):
        """Writes the room files into the floor's folder (or `directory`)."""
        directory = directory or self.dir
        os.makedirs(directory, exist_ok=True)
        for f in os.listdir(directory):
            os.remove(os.path.join(directory, f))
        for r in self.rooms.values():
            with open(os.path.join(directory, r.name + ".lvl"), "w", encoding="utf-8") as fh:
                fh.write(r.text())

    # ------------------------------------------------------------ checks

    def check(self):
        """What the design asks beyond the level rules, which build.py has
        the level tool check."""
        return ["%s: a room without stones looks like every other bare room" % r.name
                for r in self.rooms.values() if not r.of("SBMT")]

    def path_option(self):
        """The floor's critical path as the level tool's fairness check takes it."""
        return "%s=%s" % (self.name, ",".join(self.path))

    def table(self):
        count = lambda c: sum(len(r.of(c)) for r in self.rooms.values())
        return ("floor %s: %d rooms; sabers %d, archers %d, shielders %d; keys %d, boss keys %d, "
                "bombs %d, hearts %d; critical path %d rooms: %s"
                % (self.name, len(self.rooms), count("s"), count("a"), count("z"), count("k"),
                   count("K"), count("b"), count("h"), len(self.path), " > ".join(self.path)))


# ------------------------------------------------------------ ordinary rooms

def _motif(rng, kind):
    """A set of stone tiles (inside 1..11 x 1..7) drawn from a named motif."""
    st = set()
    if kind == "lattice":
        dx, dy = rng.choice((2, 3, 4)), rng.choice((2, 3))
        ox, oy = rng.randrange(1, 1 + dx), rng.randrange(1, 1 + dy)
        drop = rng.choice((0.0, 0.15, 0.3))
        for x in range(ox + 1, 11, dx):
            for y in range(oy + 1, 7, dy):
                if rng.random() >= drop:
                    st.add((x, y))
    elif kind == "walls":
        for _ in range(rng.randrange(2, 5)):
            length = rng.randrange(2, 5)
            if rng.random() < 0.5:
                x, y = rng.randrange(2, 12 - length), rng.randrange(2, 7)
                st |= {(x + i, y) for i in range(length)}
            else:
                x, y = rng.randrange(2, 11), rng.randrange(2, 8 - length)
                st |= {(x, y + i) for i in range(length)}
    elif kind == "ring":
        w, h = rng.choice((3, 5)), 3
        x0, y0 = 6 - w // 2 + rng.choice((-2, 0, 2)), 3
        for x in range(x0, x0 + w):
            st |= {(x, y0), (x, y0 + h - 1)}
        for y in range(y0, y0 + h):
            st |= {(x0, y), (x0 + w - 1, y)}
        gaps = rng.sample([(x0 + w // 2, y0), (x0 + w // 2, y0 + h - 1), (x0, y0 + 1), (x0 + w - 1, y0 + 1)],
                          rng.choice((1, 2)))
        st -= set(gaps)
    elif kind == "mirror":
        n = rng.randrange(3, 7)
        axes = rng.choice(("h", "v", "hv"))
        for _ in range(n):
            x, y = rng.randrange(1, 12), rng.randrange(1, 8)
            pts = {(x, y)}
            if "h" in axes:
                pts |= {(12 - px, py) for px, py in pts}
            if "v" in axes:
                pts |= {(px, 8 - py) for px, py in pts}
            st |= pts
    elif kind == "diagonal":
        for _ in range(rng.randrange(1, 3)):
            x, y = rng.randrange(2, 7), rng.randrange(1, 4)
            step = rng.choice((1, -1))
            for i in range(rng.randrange(3, 5)):
                st.add((x + i, y + i) if step > 0 else (x + 4 - i, y + i))
    elif kind == "columns":
        for x in rng.sample(range(2, 11, 2), rng.randrange(2, 4)):
            y0 = rng.choice((1, 2, 4))
            st |= {(x, y) for y in range(y0, y0 + rng.randrange(2, 4)) if 1 <= y <= 7}
    return {(x, y) for x, y in st if 1 <= x <= 11 and 1 <= y <= 7}


def _joined(free):
    """Every one of the free tiles can be walked to from every other."""
    free = set(free)
    seen, todo = set(), [next(iter(free))]
    while todo:
        t = todo.pop()
        if t in seen or t not in free:
            continue
        seen.add(t)
        todo += [(t[0] + 1, t[1]), (t[0] - 1, t[1]), (t[0], t[1] + 1), (t[0], t[1] - 1)]
    return len(seen) == len(free)


MOTIFS = ("lattice", "walls", "ring", "mirror", "diagonal", "columns")


def make_room(rng, doors, enemies="", items="", motif=None, cracked=0.0):
    """An 11 x 7 inside for a room with the given door sides: a motif of
    stones, every free tile joined to every other, enemies at least three
    tiles from every door, items anywhere free."""
    for _ in range(500):
        kind = motif or rng.choice(MOTIFS)
        st = _motif(rng, kind)
        fronts = {FRONT[s] for s in doors}
        st -= fronts
        if not st:
            continue
        free = [(x, y) for x in range(1, 12) for y in range(1, 8) if (x, y) not in st]
        if not _joined(free):
            continue
        centres = [CENTRE[s] for s in doors]
        spots = [t for t in free if t not in fronts
                 and all(abs(t[0] - c[0]) + abs(t[1] - c[1]) > 3 for c in centres)]
        others = [t for t in free if t not in fronts]
        if len(spots) < len(enemies) + 2:
            continue
        rng.shuffle(spots)
        tiles = {t: "S" for t in st}
        for t in st:
            if rng.random() < cracked:
                tiles[t] = "B"
        for ch, t in zip(enemies, spots):
            tiles[t] = ch
        rest = [t for t in others if t not in tiles]
        rng.shuffle(rest)
        for ch, t in zip(items, rest):
            tiles[t] = ch
        return "\n".join("".join(tiles.get((x, y), ".") for x in range(1, 12)) for y in range(1, 8))
    raise SystemExit("no room fits doors %s and enemies %r" % (doors, enemies))


def place_block(block, goal, flip_h=False, flip_v=False, extra=None):
    """An 11 x 7 inside with a puzzle block found by `telmarch-levels puzzles` at its top left
    (mirrored as asked): its G becomes `goal`; `extra` maps tiles to more
    characters, given after the mirroring."""
    rows = [r.strip() for r in block.strip().split("\n")]
    grid = [["."] * 11 for _ in range(7)]
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            gx = 10 - x if flip_h else x
            gy = 6 - y if flip_v else y
            grid[gy][gx] = goal if ch == "G" else ch
    for (x, y), ch in (extra or {}).items():
        grid[y - 1][x - 1] = ch
    return "\n".join("".join(r) for r in grid)
