"""Room backgrounds beyond the default one: a look per floor, the special
rooms (boss arenas, the treasury, the finale) and the lessons of floor 00,
whose signs are painted into the floor.

Called by generate.py after the default room.  Every picture is the room
drawn at 20 art pixels per tile like the default one, then recoloured,
decorated and lettered with the sign_* grids of src/signs.txt.  They are
stored at 3x (60 pixels per tile, 780 x 540): the game keeps every
background it has loaded, and 3x holds that to about 1.7 MB a picture.
"""
import numpy as np

from tools.art.artlib import paste

TILE = 20
STORE = 3          # stored pixels per art pixel


# ------------------------------------------------------------ recolouring

def recolour(c, hue_deg, sat, light=1.0):
    """Turn the hue of every pixel about the grey axis, scale its saturation
    and lightness; the brightness stays, so creatures read as on sandstone."""
    rgb = c[..., :3].astype(np.float64)
    y = rgb @ np.array([0.299, 0.587, 0.114])
    chroma = rgb - y[..., None]
    a = np.radians(hue_deg)
    # rotation about the (1, 1, 1) axis
    k = np.ones(3) / np.sqrt(3.0)
    kx = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    rot = np.eye(3) + np.sin(a) * kx + (1 - np.cos(a)) * (kx @ kx)
    chroma = chroma @ rot.T * sat
    out = c.copy()
    out[..., :3] = np.clip(np.rint((y[..., None] + chroma) * light), 0, 255).astype(np.uint8)
    return out


THEMES = {
    # floor 01 keeps the warm sandstone of the default room
    "sandstone": None,
    # floor 02: moss-green crypt stone
    "crypt": (115, 0.55, 0.95),
    # floor 03: cold blue slate of the deep halls
    "deep": (195, 1.0, 1.05),
}


# ------------------------------------------------------------ drawing helpers

def fill(c, x, y, w, h, rgba):
    c[y:y + h, x:x + w] = rgba


def blend(c, x, y, w, h, rgba, alpha):
    over = np.zeros((h, w, 4), dtype=np.uint8)
    over[...] = rgba
    over[..., 3] = alpha
    paste(c, over, x, y)


def slab(c, pal, x, y, w, h):
    """A dark carved plate set into the floor, for the painted words."""
    fill(c, x, y, w, h, pal["K"])
    fill(c, x + 1, y + 1, w - 2, h - 2, pal["v"])
    fill(c, x + 2, y + 2, w - 3, h - 3, pal["w"])
    fill(c, x + 2, y + 2, w - 4, h - 4, pal["k"])


def glyph(A, ch, ink):
    names = {".": "dot", ",": "comma", ":": "colon", "!": "bang", "-": "dash", "/": "slash",
             "+": "plus"}
    name = "sign_" + names.get(ch, ch)
    return A.grid(name, {"x": ink}) if A.has(name) else None


KEYCAP_H = 11


def keycap(A, c, label, x, y):
    """A pale key with its label; `label` is a letter, an arrow word or SPACE.
    Returns the width drawn."""
    pal = A.pal
    if label == "SPACE":
        inner = [glyph(A, ch, "K") for ch in "SPACE"]
        w = sum(g.shape[1] + 1 for g in inner) + 9
    else:
        inner = [glyph(A, label, "K")]
        w = max(inner[0].shape[1] + 6, KEYCAP_H)
    h = KEYCAP_H
    fill(c, x, y, w, h, pal["K"])
    fill(c, x + 1, y + 1, w - 2, h - 2, pal["D"])
    fill(c, x + 1, y + 1, w - 2, h - 3, pal["E"])
    fill(c, x + 1, y + h - 2, w - 2, 1, pal["C"])
    gw = sum(g.shape[1] for g in inner) + len(inner) - 1
    gx = x + (w - gw) // 2
    for g in inner:
        paste(c, g, gx, y + 2)
        gx += g.shape[1] + 1
    return w


def tokens(line):
    """'[W] WALK' -> [('key', 'W'), ('text', ' WALK')]."""
    out, i = [], 0
    while i < len(line):
        if line[i] == "[":
            j = line.index("]", i)
            out.append(("key", line[i + 1:j]))
            i = j + 1
        else:
            j = line.find("[", i)
            j = len(line) if j < 0 else j
            out.append(("text", line[i:j]))
            i = j
    return out


def line_size(A, line):
    w, h = 0, 7
    for kind, val in tokens(line):
        if kind == "key":
            if val == "SPACE":
                w += sum(A.size("sign_" + ch)[0] + 1 for ch in "SPACE") + 9 + 1
            else:
                w += max(A.size(glyph_name(val))[0] + 6, KEYCAP_H) + 1
            h = KEYCAP_H
        else:
            for ch in val:
                w += (A.size(glyph_name(ch))[0] if glyph_name(ch) else 3) + 1
    return w - 1, h


def glyph_name(ch):
    names = {".": "dot", ",": "comma", ":": "colon", "!": "bang", "-": "dash", "/": "slash",
             "+": "plus"}
    if ch == " ":
        return None
    return "sign_" + names.get(ch, ch)


def draw_line(A, c, line, x, y, h, ink):
    for kind, val in tokens(line):
        if kind == "key":
            x += keycap(A, c, val, x, y + (h - KEYCAP_H) // 2) + 1
            continue
        for ch in val:
            if ch == " ":
                x += 4
                continue
            g = glyph(A, ch, ink)
            sh = glyph(A, ch, "K")
            ty = y + (h - 7) // 2
            paste(c, sh, x + 1, ty + 1)
            paste(c, g, x, ty)
            x += g.shape[1] + 1


def sign(A, c, lines, tx, ty, tw, th, ink="j"):
    """Lines of words and keys centred on a slab over tiles tx..tx+tw, ty..ty+th
    (tile units, fractions allowed)."""
    x0, y0 = int(round(tx * TILE)), int(round(ty * TILE))
    w, h = int(round(tw * TILE)), int(round(th * TILE))
    sizes = [line_size(A, ln) for ln in lines]
    gap = 2
    total = sum(s[1] for s in sizes) + gap * (len(lines) - 1)
    widest = max(s[0] for s in sizes)
    if widest + 6 > w or total + 6 > h:
        raise SystemExit("sign %r does not fit %d x %d art pixels (needs %d x %d)"
                         % (lines, w, h, widest + 6, total + 6))
    slab(c, A.pal, x0, y0, w, h)
    y = y0 + (h - total) // 2
    for ln, (lw, lh) in zip(lines, sizes):
        draw_line(A, c, ln, x0 + (w - lw) // 2, y, lh, ink)
        y += lh + gap


# ------------------------------------------------------------ decorations

def ritual_ring(A, c, radius_tiles=3.2):
    """A blood-red ring and runes on the floor of a boss arena."""
    H, W = c.shape[:2]
    cy, cx = (H - 1) / 2.0, (W - 1) / 2.0
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.sqrt((yy - cy) ** 2 + (xx - cx) ** 2)
    r = radius_tiles * TILE
    inside = (yy >= TILE) & (yy < H - TILE) & (xx >= TILE) & (xx < W - TILE)
    ring = inside & (np.abs(d - r) < 1.6)
    inner = inside & (np.abs(d - (r - 5)) < 0.6)
    c[ring] = A.pal["R"]
    c[inner] = A.pal["r"]
    # eight runes on the ring
    for i in range(8):
        a = i * np.pi / 4
        rx, ry = int(round(cx + np.cos(a) * (r + 6))), int(round(cy + np.sin(a) * (r + 6)))
        fill(c, rx - 1, ry - 2, 3, 5, A.pal["R"])
        fill(c, rx, ry - 1, 1, 3, A.pal["q"])


def gold_inlay(A, c):
    """A gold band one tile inside the walls and studs at its corners."""
    x0, y0, x1, y1 = TILE + 6, TILE + 6, 12 * TILE - 7, 8 * TILE - 7
    for (x, y, w, h) in ((x0, y0, x1 - x0, 2), (x0, y1 - 1, x1 - x0, 2),
                         (x0, y0, 2, y1 - y0), (x1 - 1, y0, 2, y1 - y0)):
        fill(c, x, y, w, h, A.pal["Y"])
        fill(c, x, y, max(w - 1, 1), 1, A.pal["y"])
    for (x, y) in ((x0, y0), (x1, y0), (x0, y1), (x1, y1)):
        fill(c, x - 2, y - 2, 5, 5, A.pal["K"])
        fill(c, x - 1, y - 1, 3, 3, A.pal["y"])
        fill(c, x, y, 1, 1, A.pal["j"])


def daylight(A, c, tx, ty):
    """A pool of daylight falling down the stair at tile (tx, ty)."""
    H, W = c.shape[:2]
    cx, cy = (tx + 0.5) * TILE, (ty + 0.5) * TILE
    yy, xx = np.mgrid[0:H, 0:W]
    d = np.sqrt((yy - cy) ** 2 + ((xx - cx) * 0.8) ** 2)
    inside = (yy >= TILE) & (yy < H - TILE) & (xx >= TILE) & (xx < W - TILE)
    k = np.clip(1.0 - d / (3.2 * TILE), 0, 1) * inside
    light = np.array([255, 240, 160], dtype=np.float64)
    rgb = c[..., :3].astype(np.float64)
    c[..., :3] = np.clip(np.rint(rgb + (light - rgb) * (k[..., None] * 0.45)), 0, 255).astype(np.uint8)


# ------------------------------------------------------------ the pictures

BASE = None


CARRY_STAYS = ["WHAT YOU CARRY STAYS ON THIS FLOOR", "BELOW, YOU START AFRESH"]


def pictures(A):
    """name -> picture (20 px per tile) of every background made here."""
    base = BASE
    out = {}
    for theme in ("crypt", "deep"):
        out[theme] = recolour(base, *THEMES[theme])
    for theme, name in (("sandstone", "arena_sandstone"), ("crypt", "arena_crypt"),
                        ("deep", "arena_deep")):
        c = base.copy() if THEMES[theme] is None else recolour(base, *THEMES[theme])
        ritual_ring(A, c, {"sandstone": 3.2, "crypt": 2.6, "deep": 3.6}[theme])
        out[name] = c
    c = base.copy()
    gold_inlay(A, c)
    out["treasury"] = c

    # floor 00: the lessons, each sign beside the place it is first needed
    c = base.copy()
    sign(A, c, ["[W] [A] [S] [D]", "OR [up] [left] [down] [right]", "WALK"], 1.1, 0.9, 5.7, 2.1)
    sign(A, c, ["WALK INTO A STONE", "WITH BLUE MARKS", "TO PUSH IT"], 1.1, 3.1, 5.7, 1.8)
    out["lesson_walk"] = c
    c = base.copy()
    # on the floors of the saber's pen and the ways round it, read while the
    # saber walks round to the door
    sign(A, c, ["HOLD A DOORWAY: ONE WAY IN"], 3.1, 1.05, 8.8, 0.85)
    sign(A, c, ["[SPACE] STRIKES"], 4.1, 3.05, 4.8, 0.85)
    # the saber's rhythm: it steps, then strikes a step's time later, so the
    # stroke that answers its step fells it first and one that waits for it
    # to stand comes too late
    sign(A, c, ["HIT ON ITS STEP, NOT AFTER"], 4.1, 5.05, 7.8, 0.85)
    sign(A, c, ["TWO STROKES FELL IT"], 5.5, 7.05, 6.4, 0.85)
    sign(A, c, ["HEARTS HEAL"], 1.1, 7.05, 4.2, 0.85)
    out["lesson_sword"] = c
    c = base.copy()
    sign(A, c, ["[E] SWAP", "SWORD / BOW"], 1.05, 2.05, 3.9, 1.5)
    sign(A, c, ["[SPACE]", "SHOOT. ARROWS", "FLY OVER", "STONES"], 1.05, 5.0, 3.9, 2.9)
    # beside the tower's movable back: what the archer drops on its tower is
    # fetched by pushing the marked stone aside
    sign(A, c, ["ITS DROP IS YOURS:", "PUSH THE MARKED", "STONE ASIDE"], 6.05, 6.05, 5.9, 1.9)
    out["lesson_bow"] = c
    c = base.copy()
    sign(A, c, ["[Q]", "LAY A BOMB", "BY CRACKED", "STONES, THEN", "STAND CLEAR!"], 1.05, 2.1, 3.9, 3.8)
    sign(A, c, ["KEYS OPEN", "LOCKED DOORS"], 7.1, 2.2, 4.7, 1.5)
    out["lesson_bomb"] = c
    c = base.copy()
    daylight(A, c, 6, 4)
    sign(A, c, ["THE STAIR LEADS DOWN", "INTO THE DUNGEON"], 3.3, 0.95, 6.4, 1.5)
    sign(A, c, ["THREE FLOORS DEEP LIES THE WAY OUT"], 1.2, 7.1, 10.6, 0.8)
    sign(A, c, CARRY_STAYS[:1], 1.1, 5.05, 10.8, 0.85)
    out["lesson_stair"] = c
    # every floor's player starts afresh below a stair: its keys, bombs and
    # charms stay behind, its hearts are whole again
    for theme, name in (("sandstone", "stair_sandstone"), ("crypt", "stair_crypt")):
        c = base.copy() if THEMES[theme] is None else recolour(base, *THEMES[theme])
        sign(A, c, CARRY_STAYS[:1], 1.1, 1.05, 10.8, 0.85)
        sign(A, c, CARRY_STAYS[1:], 1.1, {"sandstone": 5.05, "crypt": 7.05}[theme], 10.8, 0.85)
        out[name] = c
    # floor 01, where the shielder and archers in line are first met
    c = base.copy()
    sign(A, c, ["A SHIELDER BLOCKS THE WAY"], 1.1, 1.05, 10.8, 0.85)
    sign(A, c, ["IT NEVER STRIKES"], 3.6, 4.05, 5.8, 0.85)
    sign(A, c, ["THREE STROKES FELL IT"], 1.1, 7.05, 10.8, 0.85)
    out["lesson_shielder"] = c
    c = base.copy()
    sign(A, c, ["ARCHERS SPIT ALONG ROW AND COLUMN"], 1.1, 1.05, 10.8, 0.85)
    sign(A, c, ["STRIKE FIRST OR STEP OUT OF ITS ROW"], 1.1, 7.05, 10.8, 0.85)
    out["lesson_archers"] = c
    # the last room of the dungeon
    c = recolour(base, *THEMES["deep"])
    daylight(A, c, 6, 4)
    sign(A, c, ["THE DUNGEON IS CLEARED!"], 2.4, 1.0, 8.2, 1.0)
    sign(A, c, ["THE STAIR LEADS OUT", "INTO THE LIGHT"], 3.4, 6.0, 6.2, 1.6)
    out["finale"] = c
    return out


def build(gen, base):
    """Save every background made here next to room_default.png."""
    global BASE
    BASE = base
    for name, c in pictures(gen.A).items():
        gen.save("room/room_%s.png" % name, c, STORE)
