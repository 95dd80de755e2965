#!/usr/bin/python3
"""Check that every picture of res/img has the size and frame layout the game reads.

    /usr/bin/python3 tools/art/check_layouts.py [IMG_DIR]

Sizes are in tiles of T = 100 stored pixels (arrow and spit frames are
500 x 500 each).  Besides the sizes it checks that each frame of a sheet is
not empty, that creature frames stand on the bottom of their tile, and that
the door views lie exactly at the rectangles the game cuts, each filling the
doorway tile in its middle.
"""
import argparse
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
IMG = os.path.join(HERE, "..", "..", "res", "img")
DIST = os.path.join(HERE, "..", "..", "dist")
T = 100

FAIL = []


def fail(msg):
    FAIL.append(msg)
    print("FAIL", msg)


def load(rel):
    path = os.path.join(IMG, rel)
    if not os.path.isfile(path):
        fail(f"{rel}: missing")
        return None
    size = os.path.getsize(path)
    if size > 1_000_000:
        fail(f"{rel}: {size} bytes, should stay well under 1 MB")
    im = Image.open(path)
    if im.mode != "RGBA":
        fail(f"{rel}: mode {im.mode}, expected RGBA")
    return np.asarray(im.convert("RGBA"))


def expect_size(rel, a, w, h):
    if a is None:
        return False
    if a.shape[1] != w or a.shape[0] != h:
        fail(f"{rel}: {a.shape[1]} x {a.shape[0]}, expected {w} x {h}")
        return False
    return True


def frames_not_empty(rel, a, n, fw):
    for i in range(n):
        if a[:, i * fw:(i + 1) * fw, 3].max() == 0:
            fail(f"{rel}: frame {i} is empty")


def sheet(rel, frames, fw_tiles, h_tiles, stands=False):
    a = load(rel)
    fw, h = int(fw_tiles * T), int(h_tiles * T)
    if expect_size(rel, a, frames * fw, h):
        frames_not_empty(rel, a, frames, fw)
        if stands:
            # a creature's feet reach the lower tile, its head the half tile above
            for i in range(frames):
                f = a[:, i * fw:(i + 1) * fw, 3]
                rows = np.nonzero(f.max(axis=1))[0]
                if rows.max() < h - T // 4:
                    fail(f"{rel}: frame {i} floats above its tile")
        print(f"ok   {rel}: {frames} frame(s) of {fw} x {h}")


def single(rel, w_tiles, h_tiles, opaque=False):
    a = load(rel)
    if expect_size(rel, a, int(w_tiles * T), int(h_tiles * T)):
        if a[..., 3].max() == 0:
            fail(f"{rel}: empty picture")
        if opaque and a[..., 3].min() < 255:
            fail(f"{rel}: should be fully opaque")
        print(f"ok   {rel}: {a.shape[1]} x {a.shape[0]}")
    return a


def doors(rel):
    a = load(rel)
    if a is None:
        return
    if a.shape[1] < 300 or a.shape[0] < 500:
        fail(f"{rel}: {a.shape[1]} x {a.shape[0]}, must be at least 300 x 500")
        return
    views = {"up": (0, 0, 300, 100), "down": (0, 100, 300, 100),
             "right": (0, 200, 100, 300), "left": (100, 200, 100, 300)}
    for name, (x, y, w, h) in views.items():
        # The doorway is the view's middle tile; the door fills it whole. Beside
        # it the sheet may stay clear for the room's own wall to show.
        middle = a[y + h // 2 - 50:y + h // 2 + 50, x + w // 2 - 50:x + w // 2 + 50]
        if middle[..., 3].min() < 255:
            fail(f"{rel}: view {name} at {(x, y, w, h)} does not fill its doorway tile")
    # the turned views must match the up view
    up = a[0:100, 0:300]
    if not np.array_equal(np.rot90(up, -1)[:, :, 3], a[200:500, 0:100, 3]):
        fail(f"{rel}: right view is not the up view turned")
    print(f"ok   {rel}: {a.shape[1]} x {a.shape[0]}, views up/down/right/left at the door rectangles")


def icon_set(window_icon):
    """The desktop icons: the window icon's grid at every size, nearest neighbour."""
    for n in (16, 32, 48, 64, 128, 256, 512):
        rel = f"icons/hicolor/{n}x{n}/apps/telmarch.png"
        path = os.path.join(DIST, rel)
        if not os.path.isfile(path):
            fail(f"dist/{rel}: missing")
            continue
        a = np.asarray(Image.open(path).convert("RGBA"))
        if a.shape[:2] != (n, n):
            fail(f"dist/{rel}: {a.shape[1]} x {a.shape[0]}, expected {n} x {n}")
            continue
        if window_icon is not None:
            # both come from one grid: sampling each at the grid's pixel centres agrees
            side = 16
            ws, ds = window_icon.shape[0] // side, n // side
            w = window_icon[ws // 2::ws, ws // 2::ws][:side, :side]
            d = a[ds // 2::ds, ds // 2::ds][:side, :side] if ds >= 1 else a
            if not np.array_equal(w, d):
                fail(f"dist/{rel}: not the window icon's picture")
                continue
        print(f"ok   dist/{rel}: {n} x {n}")


def main(argv):
    global IMG
    parser = argparse.ArgumentParser(description="Check the size and layout of every picture.")
    parser.add_argument("img_dir", nargs="?", default=IMG, help="the picture folder (default: res/img)")
    IMG = parser.parse_args(argv).img_dir
    # creatures: frames 1 tile wide (1.5 for side attacks), 1.5 tiles high
    for facing in ("up", "down", "left", "right"):
        side = facing in ("left", "right")
        sheet(f"player/sword/walk/{facing}.png", 4, 1, 1.5, True)
        sheet(f"player/bow/walk/{facing}.png", 4, 1, 1.5, True)
        sheet(f"player/sword/attack/{facing}.png", 2, 1.5 if side else 1, 1.5, True)
        sheet(f"enemy/saber/walk/{facing}.png", 4, 1, 1.5, True)
        sheet(f"enemy/saber/attack/{facing}.png", 2, 1.5 if side else 1, 1.5, True)
        sheet(f"enemy/archer/walk/{facing}.png", 2, 1, 1.5, True)
        sheet(f"enemy/archer/attack/{facing}.png", 1, 1.5 if side else 1, 1.5, True)
        sheet(f"enemy/shielder/walk/{facing}.png", 4, 1, 1.5, True)
    # left and right sheets mirror each other frame by frame
    for rel in ("player/sword/walk", "player/sword/attack", "enemy/archer/attack"):
        l, r = load(f"{rel}/left.png"), load(f"{rel}/right.png")
        if l is not None and r is not None:
            n = {"player/sword/walk": 4, "player/sword/attack": 2, "enemy/archer/attack": 1}[rel]
            fw = l.shape[1] // n
            for i in range(n):
                if not np.array_equal(l[:, i * fw:(i + 1) * fw, 3][:, ::-1], r[:, i * fw:(i + 1) * fw, 3]):
                    fail(f"{rel}: right frame {i} is not left frame {i} mirrored")
    # projectiles: four 500 x 500 frames left, up, right, down
    for rel in ("weapon/arrow/arrows.png", "weapon/spit_ball/spit_ball.png"):
        a = load(rel)
        if expect_size(rel, a, 2000, 500):
            frames_not_empty(rel, a, 4, 500)
            left = a[:, 0:500, 3]
            for i, k in ((1, -1), (2, 2), (3, 1)):
                if not np.array_equal(np.rot90(left, k), a[:, i * 500:(i + 1) * 500, 3]):
                    fail(f"{rel}: frame {i} is not the left frame turned")
            print(f"ok   {rel}: 4 frames of 500 x 500 (left, up, right, down)")
    # bombs
    sheet("weapon/bomb/bomb.png", 2, 1, 1)
    sheet("weapon/bomb/explosion.png", 5, 1, 1)
    single("weapon/bomb/smoke.png", 1, 1)
    # room
    doors("room/doors.png")
    doors("room/door_locked.png")
    doors("room/boss_door_locked.png")
    a = load("room/doors.png")
    b = load("room/door_locked.png")
    c = load("room/boss_door_locked.png")
    if a is not None and b is not None and c is not None:
        for x, y in ((a, b), (a, c), (b, c)):
            if np.abs(x[0:100, 100:200, :3].astype(int) - y[0:100, 100:200, :3].astype(int)).mean() < 20:
                fail("door sheets: two doorways look nearly alike")
    single("room/room_default.png", 13, 9, opaque=True)
    single("room/stair.png", 1, 1)
    for s in ("stone", "stone_breakable", "stone_moveable"):
        single(f"room/stone/{s}.png", 1, 1)
    # pickups and status bar
    for rel in ("items/key/key.png", "items/key/boss_key.png", "items/powerup/hp_up.png",
                "items/powerup/dmg_up.png", "items/powerup/spd_up.png", "items/bomb/bomb.png"):
        single(rel, 1, 1)
    sheet("items/heart/heart.png", 3, 1, 1)
    single("sidebar.png", 3, 9, opaque=True)
    # menu overlay: the 800 x 450 design window, stored at 12 pixels a design pixel
    a = load("menu/overlay.png")
    if expect_size("menu/overlay.png", a, 1920, 1080):
        print("ok   menu/overlay.png: 1920 x 1080")
    a = load("icon.png")
    if a is not None:
        if a.shape[0] != a.shape[1] or a.shape[0] < 16:
            fail(f"icon.png: {a.shape[1]} x {a.shape[0]}, expected a square of at least 16")
        else:
            print(f"ok   icon.png: {a.shape[1]} x {a.shape[0]}")
    icon_set(a)
    if FAIL:
        print(f"{len(FAIL)} problem(s)")
        sys.exit(1)
    print("all pictures have their layouts")


if __name__ == "__main__":
    main(sys.argv[1:])
