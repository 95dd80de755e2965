#!/usr/bin/python3
"""The three enemy kinds side by side on a floor of the default room, as seen
with normal vision and through the simulations of protanopia, deuteranopia
and tritanopia that check_art.py holds their colours to, one row each.

    /usr/bin/python3 tools/art/kinds_sheet.py OUT.png [IMG_DIR]
"""
import os
import sys

import numpy as np
from PIL import Image

from tools.art import check_art

KINDS = ("saber", "archer", "shielder")
SCALE = 4                     # stored pixels per art pixel in the sheet


def frame(img, kind):
    """The kind's first walking frame facing down, on the art grid (20 x 30)."""
    a = np.asarray(Image.open(os.path.join(img, "enemy", kind, "walk", "down.png")).convert("RGBA"))
    return check_art.art_pixels(a)[:, :check_art.TILE]


def seen_by(rgb, eye):
    lin = check_art.linear(rgb.astype(np.float64)) @ eye.T
    c = np.clip(lin, 0, 1)
    return np.where(c <= 0.0031308, 12.92 * c, 1.055 * c ** (1 / 2.4) - 0.055) * 255


def main(argv):
    out = argv[0]
    img = argv[1] if len(argv) > 1 else check_art.IMG
    room = check_art.room_art_pixels(np.asarray(Image.open(os.path.join(img, "room", "room_default.png"))
                                                .convert("RGBA")), "room_default.png")
    floor = room[20:50, 20:40, :3].astype(np.float64)
    tile_w = check_art.TILE + 6
    rows = []
    for eye in check_art.EYES.values():
        row = np.zeros((30, tile_w * len(KINDS), 3))
        for i, kind in enumerate(KINDS):
            f = frame(img, kind).astype(np.float64)
            alpha = f[..., 3:4] / 255.0
            row[:, i * tile_w + 3:i * tile_w + 3 + check_art.TILE] = f[..., :3] * alpha + floor * (1 - alpha)
        rows.append(seen_by(row, eye))
    sheet = np.concatenate(rows, axis=0).round().clip(0, 255).astype(np.uint8)
    Image.fromarray(sheet).resize((sheet.shape[1] * SCALE, sheet.shape[0] * SCALE), Image.NEAREST).save(out)


if __name__ == "__main__":
    main(sys.argv[1:])
