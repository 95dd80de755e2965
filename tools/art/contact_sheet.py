#!/usr/bin/python3
"""Before/after contact sheets of the pictures that changed.

    /usr/bin/python3 tools/art/contact_sheet.py BEFORE_IMG AFTER_IMG OUT_DIR

For every PNG below AFTER_IMG whose pixels differ from the same file below
BEFORE_IMG, a row "name | before | after" goes into a sheet per top folder,
drawn at 1x (one pixel per art pixel, 20 per tile) and at 4x, over the
sandstone floor colour so that they are seen as in play.  Writes
OUT_DIR/<group>_1x.png and OUT_DIR/<group>_4x.png.
"""
import argparse
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

FLOOR = (0x8c, 0x6a, 0x4a, 255)
INK = (240, 230, 210, 255)
PAD = 6


def art_factor(a):
    """The whole factor the picture was stored at (the largest that reproduces it)."""
    for f in (25, 12, 5, 4, 2):
        if a.shape[0] % f or a.shape[1] % f:
            continue
        small = a[::f, ::f]
        if np.array_equal(np.repeat(np.repeat(small, f, 0), f, 1), a):
            return f
    return 1


def load(path):
    return np.asarray(Image.open(path).convert("RGBA"))


def at_scale(a, f, scale):
    """The picture at one pixel per art pixel (f stored pixels), times scale."""
    im = Image.fromarray(np.ascontiguousarray(a[::f, ::f]), "RGBA")
    return im.resize((im.width * scale, im.height * scale), Image.NEAREST)


def changed(before, after):
    out = []
    for root, _, files in os.walk(after):
        for fn in sorted(files):
            if not fn.endswith(".png"):
                continue
            rel = os.path.relpath(os.path.join(root, fn), after)
            b = os.path.join(before, rel)
            a = np.asarray(Image.open(os.path.join(after, rel)).convert("RGBA"))
            if os.path.isfile(b) and np.array_equal(np.asarray(Image.open(b).convert("RGBA")), a):
                continue
            out.append(rel)
    return sorted(out)


def sheet(rels, before, after, scale):
    rows = []
    for rel in rels:
        b = os.path.join(before, rel)
        arrays = [load(b) if os.path.isfile(b) else None, load(os.path.join(after, rel))]
        # both at the finer of their two art grids, so they are shown at one size
        f = min(art_factor(x) for x in arrays if x is not None)
        pics = [at_scale(x, f, scale) if x is not None else None for x in arrays]
        rows.append((rel, pics))
    label_w = 230
    col_w = max((p.width for _, ps in rows for p in ps if p), default=1)
    height = sum(max(p.height for p in ps if p) + 16 + PAD for _, ps in rows) + PAD
    im = Image.new("RGBA", (label_w + 2 * (col_w + PAD) + PAD, height), (40, 30, 34, 255))
    d = ImageDraw.Draw(im)
    y = PAD
    for rel, pics in rows:
        h = max(p.height for p in pics if p)
        d.text((PAD, y + 16), rel, fill=INK)
        for i, (title, p) in enumerate(zip(("before", "after"), pics)):
            x = label_w + i * (col_w + PAD)
            d.text((x, y), title, fill=INK)
            d.rectangle([x, y + 14, x + col_w - 1, y + 14 + h - 1], fill=FLOOR)
            if p:
                im.alpha_composite(p, (x, y + 14))
            else:
                d.text((x + 4, y + 18), "(new)", fill=INK)
        y += h + 16 + PAD
    return im


def main(argv):
    parser = argparse.ArgumentParser(description="Sheets of the pictures that changed, before and after.")
    parser.add_argument("before", help="the picture folder before")
    parser.add_argument("after", help="the picture folder after")
    parser.add_argument("out", help="where the sheets go")
    args = parser.parse_args(argv)
    before, after, out = args.before, args.after, args.out
    os.makedirs(out, exist_ok=True)
    groups = {}
    for rel in changed(before, after):
        groups.setdefault(rel.split(os.sep)[0].replace(".png", ""), []).append(rel)
    for group, rels in sorted(groups.items()):
        for scale in (1, 4):
            path = os.path.join(out, f"{group}_{scale}x.png")
            sheet(rels, before, after, scale).save(path, optimize=True)
            print("wrote", path, f"({len(rels)} pictures)")


if __name__ == "__main__":
    main(sys.argv[1:])
