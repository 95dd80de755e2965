#!/usr/bin/python3
"""Build every picture of res/img/ from the text sources in tools/art/.

    /usr/bin/python3 tools/art/generate.py          # write res/img/...
    /usr/bin/python3 tools/art/generate.py --out D  # write into D instead
    (the desktop icon set goes to dist/icons/, or --dist D)

Art is drawn at 20 pixels per tile (character grids in src/*.txt, colours in
palette.txt) and stored upscaled with nearest neighbour, 5x for most sheets
(100 pixels per tile).  The game scales every picture smoothly to its tile
size, so the large stored pixels keep the edges crisp.
"""
import argparse
import os
import sys

import numpy as np

from tools.art.artlib import (Art, canvas, paste, flip_h, rot_cw, rot_ccw,
                    rot180, hstack, save_png, HERE)

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
TILE = 20          # art pixels per tile
SCALE = 5          # stored pixels per art pixel (100 px per tile)
ARROW_SCALE = 25   # arrow and spit frames are 500 x 500 stored pixels

A = None           # the Art object (palette + grids), set in main()
OUT = None
DIST = None        # desktop files for installing (the icon set)


def save(rel, arr, factor=SCALE):
    save_png(os.path.join(OUT, rel), arr, factor)


def g(name, remap=None):
    return A.grid(name, remap)


# ---------------------------------------------------------------- creatures
# A creature frame is 1 tile wide and 1.5 tiles high (20 x 30 art pixels);
# the lower 20 rows are the creature's own tile.  Frames are composed from:
#   legs_<view>_<n>   20 x 6 leg poses, pasted at row 24
#   <kind>_<view>     the body without legs (20 x 30)
#   overlays          weapon grids of 20 x 30 (30 x 30 for side attacks)
# <view> is down, up or left; right-facing sheets are the left ones mirrored
# and relit (relight_mirrored).

BOB = [1, 0, 1, 0]          # body one pixel lower on the contact frames
LEG_Y = 24


def legs(view, n, remap):
    """Leg pose n of the 4-step cycle: 0 and 2 are the two strides, 1 and 3 the passing pose."""
    if view in ("down", "up"):
        if n == 2:
            return flip_h(g("legs_down_0", remap))
        return g(f"legs_down_{0 if n == 0 else 1}", remap)
    return g(f"legs_left_{n if n < 3 else 1}", remap)


def creature_frame(kind, view, n, remap, over=(), under=(), width=TILE, body_x=0, bob=None):
    c = canvas(width, 30)
    dy = BOB[n] if bob is None else bob
    for name in under:
        paste(c, g(name, remap), 0 if width == TILE else 0, dy)
    paste(c, legs(view, n, remap), body_x, LEG_Y)
    paste(c, g(f"{kind}_{view}", remap), body_x, dy)
    for name in over:
        ov = g(name, remap)
        paste(c, ov, 0 if ov.shape[1] == width else body_x, dy)
    return c


def walk_sheet(kind, view, frames, remap, over=None, under=None):
    out = []
    for n in frames:
        o = [f.format(view=view) for f in (over or [])]
        u = [f.format(view=view) for f in (under or [])]
        o = [x for x in o if A.has(x)]
        u = [x for x in u if A.has(x)]
        out.append(creature_frame(kind, view, n, remap, o, u))
    return hstack(out)


def attack_frame(kind, view, phase, remap, prefix):
    """One attack frame: body at rest, weapon overlay <prefix>_<view>_<phase>."""
    wide = view == "left"
    width = 30 if wide else TILE
    body_x = 10 if wide else 0
    name = f"{prefix}_{view}_{phase}"
    under = [name + "_under"] if A.has(name + "_under") else []
    return creature_frame(kind, view, 1, remap, [name], under, width=width, body_x=body_x, bob=0)


# Shade ramps of the palette, dark to light.  A mirrored picture has its light
# on the wrong side; relighting reverses the shades along each row inside every
# run of one material, so the right-facing frames are lit from the top left
# like everything else while keeping the mirrored outline.
RAMPS = ("Ss", "Ttu", "HI", "nMm", "Lle", "Rrq", "Yyj", "Bbc", "Ppo", "NGi", "Qza", "657", "ACDE", "890", "-=+")


def relight_mirrored(frame):
    family = {A.pal[ch]: i for i, ramp in enumerate(RAMPS) for ch in ramp}
    out = frame.copy()
    for y in range(frame.shape[0]):
        row = [family.get(tuple(int(v) for v in px)) for px in frame[y]]
        x = 0
        while x < len(row):
            if row[x] is None:
                x += 1
                continue
            end = x
            while end < len(row) and row[end] == row[x]:
                end += 1
            out[y, x:end] = frame[y, x:end][::-1]
            x = end
    return out


def save_facings(folder, sheets):
    """sheets: dict view -> array for down, up, left; right is left mirrored and relit."""
    save(f"{folder}/down.png", sheets["down"])
    save(f"{folder}/up.png", sheets["up"])
    save(f"{folder}/left.png", sheets["left"])
    # mirror frame by frame so the frame order stays left to right
    left = sheets["left"]
    fw = left.shape[1] // sheets["_frames_left"]
    frames = [relight_mirrored(flip_h(left[:, i * fw:(i + 1) * fw])) for i in range(sheets["_frames_left"])]
    save(f"{folder}/right.png", hstack(frames))


PLAYER = {"a": "e", "A": "l", "o": "k", "O": "k"}
# the saber's hood is sky-blue steel so that a hit's red flash shows on it;
# the archer's robe is night blue: every eye tells the two apart (a purple
# robe looked the saber's blue to red-green colour-blind players)
SABER = {"a": "8", "A": "k", "o": "K", "O": "K", "r": "9", "R": "8", "q": "0", "b": "9", "B": "8", "c": "0"}
ARCHER = {"a": "-", "A": "k", "o": "L", "O": "L", "p": "=", "P": "-"}
# the shielder's plate is bright brass, well off the sandstone floor
SHIELDER = {"a": "6", "A": "k", "o": "n", "O": "n", "z": "5", "Q": "6", "l": "6", "L": "k"}
# the saber's weapon: a darker, bloodier blade than the hero's
SABER_BLADE = dict(SABER, m="E", M="C", c="D", y="Y")


def build_creatures():
    views = ("down", "up", "left")
    # player, sword in hand
    sh = {v: walk_sheet("player", v, range(4), PLAYER, over=["sword_carry_{view}"],
                        under=["sword_carry_{view}_under"]) for v in views}
    sh["_frames_left"] = 4
    save_facings("player/sword/walk", sh)
    # player, bow in hand
    sh = {v: walk_sheet("player", v, range(4), PLAYER, over=["bow_carry_{view}"],
                        under=["bow_carry_{view}_under"]) for v in views}
    sh["_frames_left"] = 4
    save_facings("player/bow/walk", sh)
    # player sword attack: 2 frames
    sh = {v: hstack([attack_frame("player", v, p, PLAYER, "swing") for p in (1, 2)]) for v in views}
    sh["_frames_left"] = 2
    save_facings("player/sword/attack", sh)

    # saber: red swordsman
    sh = {v: walk_sheet("saber", v, range(4), SABER_BLADE, over=["sword_carry_{view}"],
                        under=["sword_carry_{view}_under"]) for v in views}
    sh["_frames_left"] = 4
    save_facings("enemy/saber/walk", sh)
    sh = {v: hstack([attack_frame("saber", v, p, SABER_BLADE, "swing") for p in (1, 2)]) for v in views}
    sh["_frames_left"] = 2
    save_facings("enemy/saber/attack", sh)

    # archer: hooded spitter with a blowpipe, 2 walking frames, 1 attack frame
    sh = {v: walk_sheet("archer", v, (0, 2), ARCHER, over=["pipe_carry_{view}"],
                        under=["pipe_carry_{view}_under"]) for v in views}
    sh["_frames_left"] = 2
    save_facings("enemy/archer/walk", sh)
    sh = {v: attack_frame("archer", v, 1, ARCHER, "spit") for v in views}
    sh["_frames_left"] = 1
    save_facings("enemy/archer/attack", sh)

    # shielder: bronze brute behind a tower shield, never attacks
    sh = {v: walk_sheet("shielder", v, range(4), SHIELDER, over=["shield_{view}"],
                        under=["shield_{view}_under"]) for v in views}
    sh["_frames_left"] = 4
    save_facings("enemy/shielder/walk", sh)


# ---------------------------------------------------------------- projectiles

def four_way(arr):
    """A picture pointing left -> the frames left, up, right, down."""
    return hstack([arr, rot_cw(arr), rot180(arr), rot_ccw(arr)])


def build_projectiles():
    save("weapon/arrow/arrows.png", four_way(g("arrow")), ARROW_SCALE)
    save("weapon/spit_ball/spit_ball.png", four_way(g("spit")), ARROW_SCALE)


def build_bombs():
    save("weapon/bomb/bomb.png", hstack([g("bomb_lit_0"), g("bomb_lit_1")]))
    save("weapon/bomb/explosion.png", hstack([g(f"explosion_{i}") for i in range(5)]))
    save("weapon/bomb/smoke.png", g("smoke"))


# ---------------------------------------------------------------- room

def wall_corner():
    """Top-left corner: the top wall above the diagonal, the left wall below it."""
    top = g("wall_top")
    left = rot_ccw(top)
    c = top.copy()
    for y in range(TILE):
        for x in range(TILE):
            if y > x:
                c[y, x] = left[y, x]
    return c


def wall_variant(side, i):
    name = "wall_top_b" if (i % 3 == 1 and A.has("wall_top_b")) else "wall_top"
    t = g(name)
    return {"top": t, "bottom": rot180(t), "left": rot_ccw(t), "right": rot_cw(t)}[side]


def floor_choice(x, y):
    # a fixed, hand-tuned scatter of floor variants (deterministic)
    h = (x * 7 + y * 13 + (x * y) % 5) % 11
    if h in (3, 8):
        return "floor_1"
    if h == 5:
        return "floor_2"
    return "floor_0"


def build_room():
    W, H = 13, 9
    c = canvas(W * TILE, H * TILE)
    for y in range(1, H - 1):
        for x in range(1, W - 1):
            paste(c, g(floor_choice(x, y)), x * TILE, y * TILE)
    for x in range(1, W - 1):
        paste(c, wall_variant("top", x), x * TILE, 0)
        paste(c, wall_variant("bottom", x), x * TILE, (H - 1) * TILE)
    for y in range(1, H - 1):
        paste(c, wall_variant("left", y), 0, y * TILE)
        paste(c, wall_variant("right", y), (W - 1) * TILE, y * TILE)
    corner = wall_corner()
    paste(c, corner, 0, 0)
    paste(c, rot_cw(corner), (W - 1) * TILE, 0)
    paste(c, rot180(corner), (W - 1) * TILE, (H - 1) * TILE)
    paste(c, rot_ccw(corner), 0, (H - 1) * TILE)
    # the walls cast a soft shadow onto the floor along their foot
    for i, alpha in enumerate((110, 60, 25)):
        sh = np.zeros((1, 1, 4), dtype=np.uint8)
        sh[..., 3] = alpha
        top = np.repeat(np.repeat(sh, 11 * TILE - 2 * i, axis=1), 1, axis=0)
        side = np.repeat(sh, 7 * TILE - 2 * i - 1, axis=0)
        paste(c, top, TILE + i, TILE + i)                  # under the top wall
        paste(c, side, TILE + i, TILE + i + 1)             # beside the left wall
        paste(c, side, (W - 1) * TILE - 1 - i, TILE + i + 1)  # beside the right wall
    save("room/room_default.png", c)
    return c


def door_top(kind):
    """The top door (3 x 1 tiles): the door grid alone. Around its frame the
    picture stays clear, so the room's own wall shows there: sandstone,
    crypt green or deep-hall blue, whichever floor the door stands on."""
    c = canvas(3 * TILE, TILE)
    paste(c, g(kind), 0, 0)
    return c


def build_doors():
    for kind, fname, emblem in (("door_open", "doors.png", None),
                                ("door_locked", "door_locked.png", "lock_emblem"),
                                ("door_boss", "boss_door_locked.png", "boss_emblem")):
        top = door_top(kind)
        views = {"up": top, "down": rot180(top), "right": rot_cw(top), "left": rot_ccw(top)}
        if emblem:
            e = g(emblem)
            eh, ew = e.shape[:2]
            for v, arr in views.items():
                h, w = arr.shape[:2]
                paste(arr, e, (w - ew) // 2, (h - eh) // 2)
        sheet = canvas(3 * TILE, 5 * TILE)          # 60 x 100 art = 300 x 500 stored
        paste(sheet, views["up"], 0, 0)             # (0, 0, 300, 100)
        paste(sheet, views["down"], 0, TILE)        # (0, 100, 300, 100)
        paste(sheet, views["right"], 0, 2 * TILE)   # (0, 200, 100, 300)
        paste(sheet, views["left"], TILE, 2 * TILE)  # (100, 200, 100, 300)
        save(f"room/{fname}", sheet)


def build_furniture():
    save("room/stair.png", g("stair"))
    save("room/stone/stone.png", g("stone"))
    save("room/stone/stone_breakable.png", g("stone_breakable"))
    save("room/stone/stone_moveable.png", g("stone_moveable"))


def build_items():
    save("items/key/key.png", g("key"))
    save("items/key/boss_key.png", g("boss_key"))
    save("items/powerup/hp_up.png", g("hp_up"))
    save("items/powerup/dmg_up.png", g("dmg_up"))
    save("items/powerup/spd_up.png", g("spd_up"))
    save("items/bomb/bomb.png", g("bomb_item"))
    save("items/heart/heart.png", hstack([g("heart_full"), g("heart_half"), g("heart_empty")]))


# ---------------------------------------------------------------- sidebar

def fill(c, x, y, w, h, ch):
    c[y:y + h, x:x + w] = A.pal[ch]


def frame_box(c, x, y, w, h, outer="K", light="X", dark="v", inner="k"):
    """A bevelled stone frame with a dark recessed inside."""
    fill(c, x, y, w, h, outer)
    fill(c, x + 1, y + 1, w - 2, h - 2, light)
    fill(c, x + 2, y + 2, w - 3, h - 3, dark)
    fill(c, x + 2, y + 2, w - 4, h - 4, inner)


# Slots of the status bar in tiles: hearts at (0.35|1.65, 0.5|1.8), icons at
# x 0.35 and y 3, 4.12, 5.24, 6.36, 7.48, counters at x 1.8, 0.15 tile lower.
HEART_SLOTS = [(0.35, 0.5), (1.65, 0.5), (0.35, 1.8), (1.65, 1.8)]
ICON_ROWS = [3.0, 4.12, 5.24, 6.36, 7.48]


def build_sidebar():
    # drawn at 20 px per tile like everything else
    c = canvas(3 * TILE, 9 * TILE)
    for ty in range(9):
        for tx in range(3):
            paste(c, g("panel"), tx * TILE, ty * TILE)
    # outer rim, with a bright edge towards the room on the right
    fill(c, 0, 0, 3 * TILE, 1, "K")
    fill(c, 0, 9 * TILE - 1, 3 * TILE, 1, "K")
    fill(c, 0, 0, 1, 9 * TILE, "K")
    fill(c, 3 * TILE - 2, 0, 1, 9 * TILE, "X")
    fill(c, 3 * TILE - 1, 0, 1, 9 * TILE, "K")
    # heart box around the 2 x 2 heart slots
    x0 = int(0.35 * TILE) - 3
    y0 = int(0.5 * TILE) - 3
    x1 = int(1.65 * TILE) + TILE + 3
    y1 = int(1.8 * TILE) + TILE + 3
    frame_box(c, x0, y0, x1 - x0, y1 - y0, light="r", dark="R", inner="k")
    for (fx, fy) in HEART_SLOTS:
        px, py = int(fx * TILE), int(fy * TILE)
        paste(c, g("slot_heart"), px, py)
    # icon rows: a recessed plaque for the icon and one for the number
    for fy in ICON_ROWS:
        py = int(round(fy * TILE))
        frame_box(c, int(0.35 * TILE) - 2, py - 2, TILE + 4, TILE + 4, light="X", dark="v", inner="k")
        frame_box(c, int(1.8 * TILE) - 2, py - 2, 3 * TILE - int(1.8 * TILE) - 1, TILE + 4,
                  light="W", dark="v", inner="k")
    save("sidebar.png", c)
    return c


# ---------------------------------------------------------------- menu and icon

def text_width(text, scale=1, gap=1):
    w = 0
    for ch in text:
        name = f"font5_{ch}"
        w += ((A.size(name)[0] if A.has(name) else 3) + gap) * scale
    return w - gap * scale


def draw_text(c, text, x, y, ink, scale=1, gap=1, shadow="K", shade=None):
    """Pixel lettering from font.txt; shade colours the lower half of each glyph."""
    for ch in text:
        name = f"font5_{ch}"
        if not A.has(name):
            x += (3 + gap) * scale
            continue
        glyph = g(name, {"x": ink})
        if shade:
            lower = g(name, {"x": shade})
            glyph[glyph.shape[0] // 2 + 1:] = lower[glyph.shape[0] // 2 + 1:]
        glyph = np.repeat(np.repeat(glyph, scale, axis=0), scale, axis=1)
        if shadow:
            sh = np.repeat(np.repeat(g(name, {"x": shadow}), scale, axis=0), scale, axis=1)
            paste(c, sh, x + 1, y + 1)
            paste(c, sh, x + scale, y + scale)
        paste(c, glyph, x, y)
        x += glyph.shape[1] + gap * scale
    return x


# Title screen.  The menu's labels are placed in design pixels (the 800 x 450
# window, 5 design pixels to an art pixel): x 160, rows 150 + 60 i.  The label
# font (50 px at that size) puts the ink of its capitals 19 to 59 px below the
# row's top, so each row's socket and slot are centred 39 px below it.
LABEL_ROWS = [150 + 60 * i for i in range(5)]
LABEL_INK = (19, 59)
DESIGN_PX = 5
# the controls hint is drawn in half-size pixels (font3), so the overlay is
# composed on a 320 x 180 canvas after the rest is doubled
SMALL_NAMES = {"/": "slash", "\u2191": "up", "\u2193": "down", "\u2190": "left", "\u2192": "right"}
MENU_KEYS = [("\u2191 \u2193", "CHOOSE"), ("SPACE", "SELECT")]
GAME_KEYS = [("WASD \u2190\u2191\u2193\u2192", "MOVE"), ("SPACE", "ATTACK"), ("E", "SWAP SWORD / BOW"),
             ("Q", "LAY A BOMB"), ("ESC", "QUIT")]


def small_glyph(ch):
    name = f"font3_{SMALL_NAMES.get(ch, ch)}"
    return name if A.has(name) else None


def small_text_width(text):
    return sum((A.size(small_glyph(ch))[0] if small_glyph(ch) else 2) + 1 for ch in text) - 1


def draw_small_text(c, text, x, y, ink, shadow="K"):
    for ch in text:
        name = small_glyph(ch)
        if name is None:            # a space
            x += 3
            continue
        if shadow:
            paste(c, g(name, {"x": shadow}), x + 1, y + 1)
        glyph = g(name, {"x": ink})
        paste(c, glyph, x, y)
        x += glyph.shape[1] + 1
    return x


def label_row(c, row_top, rail_x):
    """A gold socket on the rail beside a label's row, and a groove under its letters."""
    ink_bottom = -(-(row_top + LABEL_INK[1]) // DESIGN_PX)
    x0 = 160 // DESIGN_PX
    fill(c, x0, ink_bottom + 1, 78 - x0, 1, "v")
    fill(c, x0, ink_bottom + 2, 78 - x0, 1, "w")
    middle = (row_top + (LABEL_INK[0] + LABEL_INK[1]) / 2) / DESIGN_PX
    sw, sh = A.size("menu_socket")
    paste(c, g("menu_socket"), rail_x - sw // 2 + 1, int(round(middle - sh / 2)))


def banner(c, x, y, w, h):
    """A red banner with the hero's crest, hanging in the hall."""
    fill(c, x - 1, y - 1, w + 2, 2, "L")
    fill(c, x, y + 1, w, h, "K")
    fill(c, x + 1, y + 1, w - 2, h - 1, "R")
    fill(c, x + w - 3, y + 1, 2, h - 1, "k")
    fill(c, x + 1, y + 1, 1, h - 1, "r")
    half = w // 2                           # a swallow-tail at the bottom
    for i in range(half):
        c[y + h - half + i + 1:y + h + 1, x + half - 1 - i] = A.pal["k"]
        c[y + h - half + i + 1:y + h + 1, x + half + i] = A.pal["k"]
        c[y + h - half + i, x + half - 1 - i] = A.pal["K"]
        c[y + h - half + i, x + half + i] = A.pal["K"]
    paste(c, g("icon"), x + (w - 16) // 2, y + 5)


def build_menu():
    W, H = 160, 90          # 5x -> 800 x 450, the design window
    c = canvas(W, H)
    for ty in range(0, H, TILE):
        for tx in range(0, W, TILE):
            paste(c, g("menu_wall"), tx, ty)
    # title plate across the top, trimmed in gold
    fill(c, 0, 0, W, 28, "K")
    fill(c, 1, 1, W - 2, 26, "v")
    fill(c, 2, 2, W - 4, 24, "k")
    fill(c, 3, 26, W - 6, 1, "Y")
    for x in (3, W - 5):
        fill(c, x, 3, 2, 23, "Y")
        fill(c, x, 12, 2, 4, "j")
    tw = text_width("TELMARCH2", 2)
    draw_text(c, "TELMARCH2", (W - tw) // 2, 2, "y", 2, shade="U")
    sub = "- VESPERHOLD -"
    sw = text_width(sub, 1)
    draw_text(c, sub, (W - sw) // 2, 18, "E", 1, shade="D")
    # the dark hall on the left where the labels fly in: a rail with a socket
    # beside each row, a groove under each row, the hero's banner
    frame_box(c, 1, 29, 85, H - 29, light="W", dark="v", inner="k")
    rail_x = 160 // DESIGN_PX - 6
    fill(c, rail_x, 31, 2, H - 32, "Y")
    fill(c, rail_x + 1, 31, 1, H - 32, "k")
    for row in LABEL_ROWS:
        label_row(c, row, rail_x)
    banner(c, 5, 32, 16, 36)
    # on the right a tablet for the controls and a small scene below it
    frame_box(c, 88, 29, 71, 32, light="X", dark="v", inner="k")
    for tx in range(86, W, TILE):
        paste(c, g("floor_0"), tx, H - 8)
    fill(c, 86, H - 9, W - 86, 1, "K")
    paste(c, g("torch_0"), 89, 64)
    paste(c, g("torch_0"), 148, 64)
    hero = attack_frame("player", "left", 2, PLAYER, "swing")
    paste(c, relight_mirrored(flip_h(hero)), 101, H - 31)
    paste(c, creature_frame("saber", "left", 1, SABER_BLADE, ["sword_carry_left"],
                            [], bob=0), 127, H - 31)
    # window frame
    fill(c, 0, 0, W, 1, "K")
    fill(c, 0, H - 1, W, 1, "K")
    fill(c, 0, 0, 1, H, "K")
    fill(c, W - 1, 0, 1, H, "K")

    # the controls in half-size pixels
    fine = np.repeat(np.repeat(c, 2, axis=0), 2, axis=1)
    left, right = 2 * 88 + 6, 2 * (88 + 71) - 6
    y = 2 * 29 + 6
    parts = [(k, "y") for k, _ in MENU_KEYS]
    words = [(w, "E") for _, w in MENU_KEYS]
    line = [parts[0], words[0], parts[1], words[1]]
    gaps = [4, 10, 4]
    width = sum(small_text_width(t) for t, _ in line) + sum(gaps)
    x = left + (right - left - width) // 2
    for i, (t, ink) in enumerate(line):
        x = draw_small_text(fine, t, x, y, ink) + 1 + (gaps[i] if i < len(gaps) else 0)
    fill(fine, left, y + 9, right - left, 1, "w")
    fill(fine, left, y + 10, right - left, 1, "K")
    y += 14
    for key, action in GAME_KEYS:
        draw_small_text(fine, key, left + 2, y, "y")
        draw_small_text(fine, action, left + 48, y, "E")
        y += 8
    # stored at 1920 x 1080 so that large windows still get crisp pixels
    save("menu/overlay.png", fine, factor=6)
    return c


# The desktop icon set comes from the same 16 x 16 grid as the window icon,
# scaled by whole factors so every size keeps crisp pixels.
ICON_SIZES = (16, 32, 48, 64, 128, 256, 512)


def build_icon():
    icon = g("icon")
    save("icon.png", icon, 4)
    side = icon.shape[0]
    for n in ICON_SIZES:
        save_png(os.path.join(DIST, "icons", "hicolor", f"{n}x{n}", "apps", "telmarch.png"),
                 icon, n // side)


def main():
    global A, OUT, DIST
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", default=os.path.join(ROOT, "res", "img"))
    ap.add_argument("--dist", default=os.path.join(ROOT, "dist"))
    args = ap.parse_args()
    OUT, DIST = args.out, args.dist
    A = Art()
    build_creatures()
    build_projectiles()
    build_bombs()
    from tools.art import rooms  # the themed, special and lesson backgrounds
    rooms.build(sys.modules[__name__], build_room())
    build_doors()
    build_furniture()
    build_items()
    build_sidebar()
    build_menu()
    build_icon()
    unused = sorted(set(A.grids) - A.used)
    if unused:
        print("note: grids not used:", ", ".join(unused))
    print("pictures written to", OUT)


if __name__ == "__main__":
    main()
