#!/usr/bin/python3
"""Check that the pictures read in play, and print the figures.

    /usr/bin/python3 tools/art/check_art.py [IMG_DIR]

Hit flash: a hurt creature is drawn with its red, green and blue multiplied
by (255, 50, 50) / 255.  For every creature the mean CIELAB colour distance
(CIE76 delta E) between its normal and its flashed pixels, over every opaque
pixel of all its sheets, must be at least 30, and at least 20 when both are
seen through a simulation of deuteranopia (Machado, Oliveira and Fernandes
2009, severity 1, applied in linear RGB).

Kinds told apart: the enemy kinds must differ for every eye, since each is
fought in its own way. The mean colour of each kind's sheets (the CIELAB
mean over every opaque pixel of all its sheets) is taken as seen with
normal vision and through simulations of protanopia, deuteranopia and
tritanopia (Machado, Oliveira and Fernandes 2009, "A Physiologically-based
Model for Simulation of Color Vision Deficiency", IEEE TVCG 15(6), the
matrices of its table at severity 1.0, applied in linear RGB); any two kinds'
means must be at least 20 apart in CIEDE2000 (Sharma, Wu and Dalal 2005) for
each eye.

Contrast: the shielder and the smoke are laid on every floor tile of every
room background (res/img/room/room_*.png, stored at any whole number of
pixels per tile: each is read back on the art grid of 20 per tile); the mean delta E between what is
drawn and the bare floor, over the sprite's pixels (outline colours left out
for the shielder: the body itself must stand off the floor, weighted by
coverage for the translucent smoke), must reach the minimum below.

Door walls: every door sheet's four views are laid on their walls of every
room background; beside the door's frame (more than 3 art pixels from the
doorway tile) every pixel must be the room's own wall, so a door on the
green crypt or the blue deep halls never carries a patch of sandstone.
"""
import argparse
import glob
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
IMG = os.path.join(HERE, "..", "..", "res", "img")
ART = 5                     # stored pixels per art pixel in the creature and effect sheets
TILE = 20                   # art pixels per tile
ROOM_TILES = (13, 9)        # a room background covers 13 x 9 tiles

FLASH = np.array([255, 50, 50]) / 255.0
MIN_FLASH, MIN_FLASH_DEUTAN = 30.0, 20.0
MIN_CONTRAST = {"shielder": 30.0, "smoke": 20.0}
OUTLINE = ((0x1c, 0x12, 0x18), (0x3a, 0x2a, 0x30))   # K and k of the palette

# linear RGB -> linear RGB as seen by a deuteranope
DEUTAN = np.array([[0.367322, 0.860646, -0.227968],
                   [0.280085, 0.672501, 0.047413],
                   [-0.011820, 0.042940, 0.968881]])
# the same at severity 1 for the other two dichromacies
PROTAN = np.array([[0.152286, 1.052583, -0.204868],
                   [0.114503, 0.786281, 0.099216],
                   [-0.003882, -0.048116, 1.051998]])
TRITAN = np.array([[1.255528, -0.076749, -0.178779],
                   [-0.078411, 0.930809, 0.147602],
                   [0.004733, 0.691367, 0.303900]])
EYES = {"normal vision": np.eye(3), "protanopia": PROTAN, "deuteranopia": DEUTAN, "tritanopia": TRITAN}
ENEMIES = ("saber", "archer", "shielder")
MIN_KINDS_APART = 20.0
SRGB_TO_XYZ = np.array([[0.4124564, 0.3575761, 0.1804375],
                        [0.2126729, 0.7151522, 0.0721750],
                        [0.0193339, 0.1191920, 0.9503041]])
WHITE = np.array([0.95047, 1.0, 1.08883])


def linear(rgb):
    c = rgb / 255.0
    return np.where(c <= 0.04045, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)


def lab_of_linear(lin):
    xyz = np.clip(lin, 0, 1) @ SRGB_TO_XYZ.T / WHITE
    f = np.where(xyz > 216 / 24389, np.cbrt(xyz), (24389 / 27 * xyz + 16) / 116)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]),
                     200 * (f[..., 1] - f[..., 2])], axis=-1)


def lab(rgb, deutan=False):
    lin = linear(np.asarray(rgb, dtype=np.float64))
    return lab_of_linear(lin @ DEUTAN.T if deutan else lin)


def delta_e(a, b, deutan=False):
    return np.linalg.norm(lab(a, deutan) - lab(b, deutan), axis=-1)


def ciede2000(lab1, lab2):
    """CIEDE2000 colour difference (kL = kC = kH = 1) of CIELAB colours, after
    Sharma, Wu and Dalal, "The CIEDE2000 Color-Difference Formula:
    Implementation Notes", Color Research and Application 30(1), 2005."""
    L1, a1, b1 = np.moveaxis(np.asarray(lab1, dtype=np.float64), -1, 0)
    L2, a2, b2 = np.moveaxis(np.asarray(lab2, dtype=np.float64), -1, 0)
    c_bar = (np.hypot(a1, b1) + np.hypot(a2, b2)) / 2
    g = 0.5 * (1 - np.sqrt(c_bar ** 7 / (c_bar ** 7 + 25.0 ** 7)))
    a1p, a2p = (1 + g) * a1, (1 + g) * a2
    c1p, c2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1p = np.degrees(np.arctan2(b1, a1p)) % 360
    h2p = np.degrees(np.arctan2(b2, a2p)) % 360
    both = c1p * c2p != 0
    dh = h2p - h1p
    dh = np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh))
    dh = np.where(both, dh, 0)
    d_lp, d_cp = L2 - L1, c2p - c1p
    d_hp = 2 * np.sqrt(c1p * c2p) * np.sin(np.radians(dh / 2))
    l_bar, cp_bar = (L1 + L2) / 2, (c1p + c2p) / 2
    h_sum = h1p + h2p
    h_bar = np.where(np.abs(h1p - h2p) <= 180, h_sum / 2, np.where(h_sum < 360, (h_sum + 360) / 2, (h_sum - 360) / 2))
    h_bar = np.where(both, h_bar, h_sum)
    t = (1 - 0.17 * np.cos(np.radians(h_bar - 30)) + 0.24 * np.cos(np.radians(2 * h_bar))
         + 0.32 * np.cos(np.radians(3 * h_bar + 6)) - 0.20 * np.cos(np.radians(4 * h_bar - 63)))
    d_theta = 30 * np.exp(-(((h_bar - 275) / 25) ** 2))
    r_c = 2 * np.sqrt(cp_bar ** 7 / (cp_bar ** 7 + 25.0 ** 7))
    s_l = 1 + 0.015 * (l_bar - 50) ** 2 / np.sqrt(20 + (l_bar - 50) ** 2)
    s_c = 1 + 0.045 * cp_bar
    s_h = 1 + 0.015 * cp_bar * t
    r_t = -np.sin(np.radians(2 * d_theta)) * r_c
    return np.sqrt((d_lp / s_l) ** 2 + (d_cp / s_c) ** 2 + (d_hp / s_h) ** 2
                   + r_t * (d_cp / s_c) * (d_hp / s_h))


def load(rel):
    return np.asarray(Image.open(os.path.join(IMG, rel)).convert("RGBA"))


def art_pixels(a):
    """Stored pictures are art pixels blown up ART times; take one sample of each."""
    return a[ART // 2::ART, ART // 2::ART]


CREATURES = {"player": "player/*/*/*.png", "saber": "enemy/saber/*/*.png",
             "archer": "enemy/archer/*/*.png", "shielder": "enemy/shielder/*/*.png"}


def flash_figures():
    rows, ok = [], True
    for kind, pattern in CREATURES.items():
        paths = sorted(glob.glob(os.path.join(IMG, pattern)))
        px = np.concatenate([a[a[:, 3] > 0, :3] for a in
                             (art_pixels(load(os.path.relpath(p, IMG))).reshape(-1, 4) for p in paths)])
        px = px.astype(np.float64)
        flashed = np.floor(px * FLASH)
        normal = delta_e(px, flashed).mean()
        deutan = delta_e(px, flashed, deutan=True).mean()
        good = normal >= MIN_FLASH and deutan >= MIN_FLASH_DEUTAN
        ok &= good
        rows.append(f"{'ok  ' if good else 'FAIL'} flash {kind:9s} dE {normal:5.1f} (>= {MIN_FLASH:.0f})"
                    f"   deuteranopia dE {deutan:5.1f} (>= {MIN_FLASH_DEUTAN:.0f})   [{len(paths)} sheets]")
    return rows, ok


def opaque_pixels(kind):
    """Every opaque art pixel of all the kind's sheets, as sRGB."""
    paths = sorted(glob.glob(os.path.join(IMG, CREATURES[kind])))
    return np.concatenate([a[a[:, 3] > 0, :3] for a in
                           (art_pixels(load(os.path.relpath(p, IMG))).reshape(-1, 4) for p in paths)]
                          ).astype(np.float64)


def mean_lab(px, eye):
    return lab_of_linear(linear(px) @ eye.T).mean(axis=0)


def kinds_apart_figures(kinds=ENEMIES):
    rows, ok = [], True
    pixels = {kind: opaque_pixels(kind) for kind in kinds}
    for eye, matrix in EYES.items():
        means = {kind: mean_lab(px, matrix) for kind, px in pixels.items()}
        for i, first in enumerate(kinds):
            for second in kinds[i + 1:]:
                d = float(ciede2000(means[first], means[second]))
                good = d >= MIN_KINDS_APART
                ok &= good
                rows.append(f"{'ok  ' if good else 'FAIL'} kinds apart {first:8s} / {second:8s} {eye:13s}"
                            f" dE2000 {d:5.1f} (>= {MIN_KINDS_APART:.0f})")
    return rows, ok


def room_art_pixels(rgba, name):
    """A room background on the art grid (20 art pixels per tile), whatever
    whole number of stored pixels per tile it was saved at: the pixel at the
    centre of each art pixel, as a nearest-neighbour scaler picks it."""
    h, w = rgba.shape[:2]
    cols, rows = ROOM_TILES
    if w % cols or h % rows or w // cols != h // rows:
        raise ValueError(f"{name}: {w} x {h} pixels is not {cols} x {rows} square tiles of whole pixels")
    per_tile = w // cols
    ys = ((np.arange(rows * TILE) + 0.5) * per_tile / TILE).astype(int)
    xs = ((np.arange(cols * TILE) + 0.5) * per_tile / TILE).astype(int)
    return rgba[ys][:, xs]


def floor_tiles(room):
    """Top-left art pixel of every floor tile inside the wall ring."""
    cols, rows = ROOM_TILES
    return [(x * TILE, y * TILE) for y in range(1, rows - 1) for x in range(1, cols - 1)]


def sprite_frames(kind):
    if kind == "smoke":
        return [art_pixels(load("weapon/bomb/smoke.png"))]
    frames = []
    for p in sorted(glob.glob(os.path.join(IMG, CREATURES[kind]))):
        a = art_pixels(load(os.path.relpath(p, IMG)))
        frames += [a[10:30, i:i + 20] for i in range(0, a.shape[1], 20)]   # the creature's own tile
    return frames


def contrast(kind, room):
    """Mean delta E between the sprite drawn on each floor tile and the bare floor."""
    total, weight = 0.0, 0.0
    for frame in sprite_frames(kind):
        alpha = frame[..., 3:4] / 255.0
        mask = alpha[..., 0] > 0
        if kind == "shielder":
            for col in OUTLINE:
                mask &= ~np.all(frame[..., :3] == col, axis=-1)
        for (x, y) in floor_tiles(room):
            under = room[y:y + 20, x:x + 20, :3].astype(np.float64)
            drawn = frame[..., :3] * alpha + under * (1 - alpha)
            d = delta_e(drawn[mask], under[mask])
            w = alpha[mask][:, 0]
            total += (d * w).sum()
            weight += w.sum()
    return total / weight


def contrast_figures():
    rows, ok = [], True
    rooms = sorted(glob.glob(os.path.join(IMG, "room", "room_*.png")))
    if not rooms:
        return ["FAIL no room backgrounds found"], False
    for path in rooms:
        try:
            room = room_art_pixels(np.asarray(Image.open(path).convert("RGBA")), os.path.basename(path))
        except ValueError as error:
            rows.append(f"FAIL {error}")
            ok = False
            continue
        for kind, least in MIN_CONTRAST.items():
            c = contrast(kind, room)
            good = c >= least
            ok &= good
            rows.append(f"{'ok  ' if good else 'FAIL'} contrast {kind:8s} on {os.path.basename(path):20s}"
                        f" dE {c:5.1f} (>= {least:.0f})")
    return rows, ok


DOORS = ("doors.png", "door_locked.png", "boss_door_locked.png")
# A door is drawn over three wall tiles; its frame reaches this many art
# pixels beyond the doorway tile on each side. The rest is wall.
FRAME_REACH = 3


def door_places():
    """Each view of a door sheet (its box on the sheet, in art pixels), the
    tile where it lies in a room (its doorway in the wall's centre), and
    whether it runs along x (top and bottom walls) or along y."""
    cols, rows = ROOM_TILES
    mid_x, mid_y = cols // 2, rows // 2
    return {"up": ((0, 0, 60, 20), (mid_x - 1, 0), True),
            "down": ((0, 20, 60, 20), (mid_x - 1, rows - 1), True),
            "right": ((0, 40, 20, 60), (cols - 1, mid_y - 1), False),
            "left": ((20, 40, 20, 60), (0, mid_y - 1), False)}


def door_wall_figures():
    """Every door laid on every room background: beside its frame, the wall
    must be the room's own, pixel for pixel."""
    rows, ok = [], True
    rooms = {}
    for path in sorted(glob.glob(os.path.join(IMG, "room", "room_*.png"))):
        name = os.path.basename(path)
        rooms[name] = room_art_pixels(np.asarray(Image.open(path).convert("RGBA")), name)
    along = np.r_[0:TILE - FRAME_REACH, 2 * TILE + FRAME_REACH:3 * TILE]
    for door in DOORS:
        sheet = art_pixels(load(os.path.join("room", door)))
        for name, room in rooms.items():
            wrong = 0
            for (sx, sy, w, h), (tx, ty), horizontal in door_places().values():
                view = sheet[sy:sy + h, sx:sx + w].astype(np.float64)
                x, y = tx * TILE, ty * TILE
                under = room[y:y + h, x:x + w, :3].astype(np.float64)
                alpha = view[..., 3:4] / 255.0
                drawn = np.rint(view[..., :3] * alpha + under * (1 - alpha))
                differs = np.any(drawn != under, axis=-1)
                wrong += int((differs[:, along] if horizontal else differs[along, :]).sum())
            good = wrong == 0
            ok &= good
            rows.append(f"{'ok  ' if good else 'FAIL'} door walls {door:20s} on {name:24s}"
                        f" {wrong:5d} wall pixels beside the frame not the room's own (0 allowed)")
    return rows, ok


def main(argv):
    global IMG
    parser = argparse.ArgumentParser(description="Check that the art reads in play.")
    parser.add_argument("img_dir", nargs="?", default=IMG, help="the picture folder (default: res/img)")
    IMG = parser.parse_args(argv).img_dir
    ok = True
    for rows, good in (flash_figures(), kinds_apart_figures(), contrast_figures(), door_wall_figures()):
        for r in rows:
            print(r, flush=True)
        ok &= good
    print("the art reads in play" if ok else "some pictures do not read well enough", flush=True)
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main(sys.argv[1:])
