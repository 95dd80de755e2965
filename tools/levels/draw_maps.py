#!/usr/bin/python3
"""Draws every floor as a map picture: docs/maps/floor_<name>.png.

Each room is drawn at its place on the floor (from its name roomYX, Y the row
and X the column; floors with other names are laid out along their doors) as
a small picture of its tiles with its counts below: enemies by kind (s saber,
a archer, z shielder), keys, boss keys, bombs, hearts. Doors are links
between rooms, marked with their lock (1, 2, 3 keys; B the boss door). The
solver's critical path is drawn in orange: the rooms in the order the route
first enters them, and the doors it passes.

The rooms and the route come from the level tool (telmarch-levels rooms and
solve), so this script draws and nothing more.

Usage (or `make maps`):
    /usr/bin/python3 tools/levels/draw_maps.py [--levels-tool TOOL] [LEVEL_DIR [OUT_DIR]]
"""

import argparse
import os
import re
import subprocess
import sys
from collections import namedtuple

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
W, H = 13, 9
T = 8                        # pixels per tile in a room's picture
ROOM_W, ROOM_H = W * T, H * T
CELL_W, CELL_H = ROOM_W + 56, ROOM_H + 64
MARGIN = 24
FONT_FILE = "/usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf"

INK = (40, 36, 30)
PAPER = (244, 238, 222)
FLOOR = (214, 204, 180)
WALL = (92, 84, 72)
ROUTE = (230, 120, 20)
COLOURS = {
    ("ENTITY", "STONE"): (120, 112, 100),
    ("ENTITY", "BREAKABLE"): (170, 130, 90),
    ("ENTITY", "MOVEABLE"): (70, 110, 160),
    ("ITEM", "KEY"): (230, 190, 20),
    ("ITEM", "BOSSKEY"): (200, 40, 200),
    ("ITEM", "HPUP"): (220, 40, 40),
    ("ITEM", "DMGUP"): (240, 120, 60),
    ("ITEM", "SPDUP"): (60, 200, 220),
    ("ITEM", "BOMB"): (20, 20, 20),
    ("ENEMY", "SABER"): (150, 0, 0),
    ("ENEMY", "ARCHER"): (0, 120, 0),
    ("ENEMY", "SHIELDER"): (0, 140, 150),
    ("PLAYER", None): (40, 90, 255),
    ("STAIR", None): (255, 255, 255),
}
SIDE_STEP = {"TOP": (0, -1), "BOTTOM": (0, 1), "LEFT": (-1, 0), "RIGHT": (1, 0)}


# What the level tool's room grids draw each thing as (telmarch-levels --help).
GRID_CHARS = {
    "S": ("ENTITY", "STONE"), "B": ("ENTITY", "BREAKABLE"), "M": ("ENTITY", "MOVEABLE"),
    "k": ("ITEM", "KEY"), "K": ("ITEM", "BOSSKEY"), "h": ("ITEM", "HPUP"), "d": ("ITEM", "DMGUP"),
    "f": ("ITEM", "SPDUP"), "b": ("ITEM", "BOMB"), "s": ("ENEMY", "SABER"), "a": ("ENEMY", "ARCHER"),
    "z": ("ENEMY", "SHIELDER"), "P": ("PLAYER", None), "X": ("STAIR", None), "T": ("STAIR", None),
}
CENTRES = {"TOP": (6, 0), "BOTTOM": (6, 8), "LEFT": (0, 4), "RIGHT": (12, 4)}
Door = namedtuple("Door", "side kind target count centre")
Thing = namedtuple("Thing", "kind sub at")


class Room:
    def __init__(self, name):
        self.name = name
        self.doors = {}        # side -> Door
        self.sprites = []      # [Thing]

    def of(self, kind, sub=None):
        return [s for s in self.sprites if s.kind == kind and (sub is None or s.sub == sub)]


def on_ring(x, y):
    return x == 0 or y == 0 or x == W - 1 or y == H - 1


def read_rooms(tool, level_dir):
    """{floor: [Room]} as `telmarch-levels rooms` draws them."""
    out = subprocess.run([tool, "rooms", level_dir], stdout=subprocess.PIPE, text=True, check=True).stdout
    floors = {}
    for block in out.strip("\n").split("\n\n"):
        lines = block.split("\n")
        floor, name = lines[0].split(" ")[0].split("/")
        room = Room(name)
        for y, row in enumerate(lines[1:1 + H]):
            for x, ch in enumerate(row):
                if not on_ring(x, y) and ch in GRID_CHARS:
                    room.sprites.append(Thing(*GRID_CHARS[ch], (x, y)))
        for line in lines[1 + H:]:
            _, side, kind, target, count = line.split(" ")
            room.doors[side] = Door(side, kind, target, int(count), CENTRES[side])
        floors.setdefault(floor, []).append(room)
    return floors


Leg = namedtuple("Leg", "room exit_kind exit_to")


class Route:
    """A floor's route as `telmarch-levels solve` prints it."""

    def __init__(self, legs):
        self.legs = [Leg(room, to.split(":")[0], (to.split(":")[1],)) for room, _, to in legs]
        moves = "".join(m for _, m, _ in legs)
        self.steps = sum(moves.count(c) for c in "URDL")
        self.pushes = sum(moves.count(c) for c in "urdl")
        self.bombs = moves.count("B")

    def first_visits(self):
        out = []
        for leg in self.legs:
            if leg.room not in out:
                out.append(leg.room)
        return out


def read_routes(tool, level_dir):
    """{floor: Route} for every floor the solver finishes."""
    run = subprocess.run([tool, "solve", level_dir], stdout=subprocess.PIPE, text=True)
    routes, legs = {}, None
    for line in run.stdout.splitlines():
        words = line.split(" ")
        if words[0] == "floor" and len(words) == 2:
            legs = routes.setdefault(words[1], [])
        elif words[0] == "leg" and legs is not None:
            legs.append((words[1], words[4], words[5]))
    return {f: Route(legs) for f, legs in routes.items()}


def font(size):
    try:
        return ImageFont.truetype(FONT_FILE, size)
    except OSError:
        return ImageFont.load_default()


def layout(rooms):
    """{room name: (column, row)}: from the names roomYX when every room is
    named so, else walked out along the doors from the first room."""
    cells = {}
    for r in rooms:
        m = re.match(r"^room(\d)(\d)$", r.name)
        if not m:
            break
        cells[r.name] = (int(m.group(2)), int(m.group(1)))
    else:
        return cells
    by_name = {r.name: r for r in rooms}
    start = next((r for r in rooms if r.of("PLAYER")), rooms[0])
    cells, taken = {start.name: (0, 0)}, {(0, 0)}
    todo = [start.name]
    while todo:
        name = todo.pop(0)
        x, y = cells[name]
        for side, d in sorted(by_name[name].doors.items()):
            if d.target in cells or d.target not in by_name:
                continue
            dx, dy = SIDE_STEP[side]
            spot = (x + dx, y + dy)
            while spot in taken:
                spot = (spot[0] + dx or 1, spot[1] + dy)
            cells[d.target] = spot
            taken.add(spot)
            todo.append(d.target)
    col = max((c[0] for c in cells.values()), default=0) + 2
    for r in rooms:
        if r.name not in cells:
            cells[r.name] = (col, 0)
            col += 1
    minx = min(c[0] for c in cells.values())
    miny = min(c[1] for c in cells.values())
    return {n: (c[0] - minx, c[1] - miny) for n, c in cells.items()}


def room_origin(cell):
    return MARGIN + cell[0] * CELL_W, MARGIN + 24 + cell[1] * CELL_H


def draw_room(draw, room, x0, y0):
    for ty in range(H):
        for tx in range(W):
            c = WALL if on_ring(tx, ty) else FLOOR
            draw.rectangle([x0 + tx * T, y0 + ty * T, x0 + tx * T + T - 1, y0 + ty * T + T - 1],
                           fill=c)
    for d in room.doors.values():
        cx, cy = d.centre
        c = (200, 40, 200) if d.kind == "BOSSDOOR" else ((230, 190, 20) if d.count else FLOOR)
        draw.rectangle([x0 + cx * T, y0 + cy * T, x0 + cx * T + T - 1, y0 + cy * T + T - 1],
                       fill=c)
    for s in room.sprites:
        key = (s.kind, s.sub) if s.kind in ("ENTITY", "ITEM", "ENEMY") else (s.kind, None)
        c = COLOURS.get(key)
        if c is None or s.at is None:
            continue
        x, y = s.at
        box = [x0 + x * T, y0 + y * T, x0 + x * T + T - 1, y0 + y * T + T - 1]
        if s.kind in ("ENEMY", "PLAYER"):
            draw.ellipse(box, fill=c)
        elif s.kind == "ITEM":
            draw.rectangle([box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 2], fill=c)
        elif s.kind == "STAIR":
            draw.rectangle(box, fill=c, outline=INK)
        else:
            draw.rectangle(box, fill=c)


def counts(room):
    kinds = [e.sub for e in room.of("ENEMY")]
    items = [i.sub for i in room.of("ITEM")]
    parts = []
    enemies = " ".join("%d%s" % (kinds.count(k), k[0].lower() if k != "SHIELDER" else "z")
                       for k in ("SABER", "ARCHER", "SHIELDER") if kinds.count(k))
    parts.append(enemies or "no enemy")
    for kind, mark in (("KEY", "key"), ("BOSSKEY", "boss key"), ("BOMB", "bomb"),
                       ("HPUP", "heart")):
        n = items.count(kind)
        if n:
            parts.append("%d %s%s" % (n, mark, "s" if n > 1 else ""))
    return parts


def draw_floor(fname, rooms, route, out_path):
    cells = layout(rooms)
    cols = max(c[0] for c in cells.values()) + 1
    rows = max(c[1] for c in cells.values()) + 1
    width = max(2 * MARGIN + cols * CELL_W, 560)
    height = 2 * MARGIN + 24 + rows * CELL_H + 64
    img = Image.new("RGB", (width, height), PAPER)
    draw = ImageDraw.Draw(img)
    small, big = font(12), font(16)
    by_name = {r.name: r for r in rooms}
    order = route.first_visits() if route else []
    used = set()
    if route:
        for leg in route.legs:
            if leg.exit_kind == "door":
                used.add(frozenset((leg.room, leg.exit_to[0])))
    # links first, so the rooms cover their ends
    for r in rooms:
        for side, d in r.doors.items():
            if side not in ("RIGHT", "BOTTOM") or d.target not in cells:
                continue
            ax, ay = room_origin(cells[r.name])
            bx, by = room_origin(cells[d.target])
            if side == "RIGHT":
                p, q = (ax + ROOM_W, ay + 4 * T + T // 2), (bx, by + 4 * T + T // 2)
            else:
                p, q = (ax + 6 * T + T // 2, ay + ROOM_H), (bx + 6 * T + T // 2, by)
            on_route = frozenset((r.name, d.target)) in used
            draw.line([p, q], fill=ROUTE if on_route else INK, width=5 if on_route else 2)
            lock = "B" if d.kind == "BOSSDOOR" else (str(d.count) if d.count else "")
            if lock:
                mx, my = (p[0] + q[0]) // 2, (p[1] + q[1]) // 2
                draw.ellipse([mx - 9, my - 9, mx + 9, my + 9], fill=PAPER, outline=INK, width=2)
                draw.text((mx, my), lock, fill=INK, font=small, anchor="mm")
    for name, cell in cells.items():
        r = by_name[name]
        x0, y0 = room_origin(cell)
        draw_room(draw, r, x0, y0)
        if name in order:
            draw.rectangle([x0 - 3, y0 - 3, x0 + ROOM_W + 2, y0 + ROOM_H + 2],
                           outline=ROUTE, width=3)
            n = str(order.index(name) + 1)
            draw.ellipse([x0 + ROOM_W - 4, y0 - 12, x0 + ROOM_W + 16, y0 + 8], fill=ROUTE)
            draw.text((x0 + ROOM_W + 6, y0 - 2), n, fill=PAPER, font=small, anchor="mm")
        draw.text((x0, y0 + ROOM_H + 4), name, fill=INK, font=small)
        for i, line in enumerate(counts(r)[:3]):
            draw.text((x0, y0 + ROOM_H + 18 + 13 * i), line, fill=INK, font=small)
        if len(counts(r)) > 3:
            draw.text((x0 + 60, y0 + ROOM_H + 18), ", ".join(counts(r)[3:]), fill=INK,
                      font=small)
    title = "Floor %s: %d rooms" % (fname, len(rooms))
    if route:
        title += ", critical path %d steps, %d pushes, %d bombs through %d rooms" % (
            route.steps, route.pushes, route.bombs, len(order))
    else:
        title += ", no route found"
    draw.text((MARGIN, 8), title, fill=INK, font=big)
    ly = height - 52
    legend = [(COLOURS[("ENTITY", "STONE")], "stone"), (COLOURS[("ENTITY", "BREAKABLE")], "cracked"),
              (COLOURS[("ENTITY", "MOVEABLE")], "movable"), (COLOURS[("ITEM", "KEY")], "key / keyed door"),
              (COLOURS[("ITEM", "BOSSKEY")], "boss key / boss door"), (COLOURS[("ITEM", "HPUP")], "heart"),
              (COLOURS[("ITEM", "BOMB")], "bomb"), (COLOURS[("PLAYER", None)], "start"),
              (COLOURS[("STAIR", None)], "stair"), (COLOURS[("ENEMY", "SABER")], "saber"),
              (COLOURS[("ENEMY", "ARCHER")], "archer"), (COLOURS[("ENEMY", "SHIELDER")], "shielder")]
    x = MARGIN
    for c, label in legend:
        draw.rectangle([x, ly, x + 9, ly + 9], fill=c, outline=INK)
        draw.text((x + 14, ly - 2), label, fill=INK, font=small)
        x += 26 + int(draw.textlength(label, font=small))
        if x > width - 140:
            x, ly = MARGIN, ly + 16
    draw.text((MARGIN, height - 20),
              "enemies: s saber, a archer, z shielder; orange: the solver's critical path, "
              "numbered in the order it enters the rooms",
              fill=INK, font=small)
    img.save(out_path, optimize=True)


def main(argv):
    parser = argparse.ArgumentParser(description="Draw every floor as a map picture.")
    parser.add_argument("--levels-tool", default=os.environ.get("TELMARCH_LEVELS",
                                                                os.path.join(SOURCE, "build", "telmarch-levels")),
                        help="the level tool (default: $TELMARCH_LEVELS or build/telmarch-levels)")
    parser.add_argument("level_dir", nargs="?", default=os.path.join(SOURCE, "res", "lvl"),
                        help="the folder of floor directories (default: res/lvl)")
    parser.add_argument("out_dir", nargs="?", default=os.path.join(SOURCE, "docs", "maps"),
                        help="where the pictures go (default: docs/maps)")
    args = parser.parse_args(argv)
    out_dir = os.path.normpath(args.out_dir)
    if not os.path.isdir(args.level_dir):
        print("no level directory %s" % args.level_dir, flush=True)
        return 1
    floors = read_rooms(args.levels_tool, args.level_dir)
    routes = read_routes(args.levels_tool, args.level_dir)
    os.makedirs(out_dir, exist_ok=True)
    for old in os.listdir(out_dir):
        if re.match(r"^floor_.*\.png$", old) and old[6:-4] not in floors:
            os.remove(os.path.join(out_dir, old))
    for fname, rooms in floors.items():
        path = os.path.join(out_dir, "floor_%s.png" % fname)
        draw_floor(fname, rooms, routes.get(fname), path)
        print("wrote %s" % path, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
