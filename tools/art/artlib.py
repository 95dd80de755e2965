"""Small pixel-art toolkit for the Vesperhold picture generator.

Pictures are drawn as character grids (see palette.txt and src/*.txt).
This module reads those text sources and offers the few operations the
generator needs: turning a grid into an RGBA array, pasting, mirroring,
rotating, and saving with a whole-number nearest-neighbour upscale.
"""
import os

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def load_palette(path=os.path.join(HERE, "palette.txt")):
    pal = {}
    with open(path, encoding="utf-8") as fh:
        for lineno, raw in enumerate(fh, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.split()
            ch, hexcol = parts[0], parts[1]
            if len(ch) != 1:
                raise SystemExit(f"palette.txt:{lineno}: key must be one character")
            if len(hexcol) == 6:
                hexcol += "ff"
            rgba = tuple(int(hexcol[i:i + 2], 16) for i in range(0, 8, 2))
            if ch in pal:
                raise SystemExit(f"palette.txt:{lineno}: '{ch}' defined twice")
            pal[ch] = rgba
    return pal


def load_grids(folder=os.path.join(HERE, "src")):
    """Read every *.txt below folder.

    A grid starts with a line '@name' and runs until the next blank line.
    Lines starting with '#' outside grids are comments.  All rows of a grid
    must have the same width."""
    grids = {}
    for fname in sorted(os.listdir(folder)):
        if not fname.endswith(".txt"):
            continue
        path = os.path.join(folder, fname)
        name, rows, start = None, [], 0
        with open(path, encoding="utf-8") as fh:
            lines = fh.read().split("\n")
        for lineno, raw in enumerate(lines + [""], 1):
            line = raw.rstrip()
            if name is None:
                if line.startswith("@"):
                    name, rows, start = line[1:].strip(), [], lineno
                    if name in grids:
                        raise SystemExit(f"{fname}:{lineno}: grid '{name}' defined twice")
                elif line and not line.startswith("#"):
                    raise SystemExit(f"{fname}:{lineno}: text outside a grid")
                continue
            if line == "":
                if not rows:
                    raise SystemExit(f"{fname}:{start}: grid '{name}' is empty")
                widths = {len(r) for r in rows}
                if len(widths) != 1:
                    bad = [(i, len(r)) for i, r in enumerate(rows)]
                    raise SystemExit(f"{fname}:{start}: grid '{name}' has rows of widths {bad}")
                grids[name] = rows
                name = None
                continue
            rows.append(line)
    return grids


class Art:
    def __init__(self):
        self.pal = load_palette()
        self.grids = load_grids()
        self.used = set()
        for name, rows in self.grids.items():
            for y, row in enumerate(rows):
                for x, ch in enumerate(row):
                    if ch not in self.pal:
                        raise SystemExit(f"grid '{name}' row {y} col {x}: unknown colour '{ch}'")

    def has(self, name):
        return name in self.grids

    def grid(self, name, remap=None):
        """The grid as an RGBA uint8 array (h, w, 4); remap maps chars to chars."""
        rows = self.grids[name]
        self.used.add(name)
        h, w = len(rows), len(rows[0])
        out = np.zeros((h, w, 4), dtype=np.uint8)
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if remap:
                    ch = remap.get(ch, ch)
                out[y, x] = self.pal[ch]
        return out

    def size(self, name):
        rows = self.grids[name]
        return len(rows[0]), len(rows)


def canvas(w, h):
    return np.zeros((h, w, 4), dtype=np.uint8)


def paste(dst, src, x, y):
    """Alpha-composite src over dst with src's top-left corner at (x, y); clipped."""
    h, w = src.shape[:2]
    H, W = dst.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return dst
    s = src[y0 - y:y1 - y, x0 - x:x1 - x].astype(np.float64)
    d = dst[y0:y1, x0:x1].astype(np.float64)
    sa = s[..., 3:4] / 255.0
    da = d[..., 3:4] / 255.0
    oa = sa + da * (1 - sa)
    rgb = np.where(oa > 0, (s[..., :3] * sa + d[..., :3] * da * (1 - sa)) / np.maximum(oa, 1e-9), 0)
    out = np.concatenate([rgb, oa * 255.0], axis=2)
    dst[y0:y1, x0:x1] = np.clip(np.rint(out), 0, 255).astype(np.uint8)
    return dst


def flip_h(a):
    return a[:, ::-1].copy()


def flip_v(a):
    return a[::-1].copy()


def rot_cw(a):
    return np.rot90(a, -1).copy()


def rot_ccw(a):
    return np.rot90(a, 1).copy()


def rot180(a):
    return np.rot90(a, 2).copy()


def hstack(frames):
    return np.concatenate(frames, axis=1)


def upscale(a, factor):
    return np.repeat(np.repeat(a, factor, axis=0), factor, axis=1)


def save_png(path, a, factor):
    """Save with a whole-number nearest-neighbour upscale.

    PIL writes no time stamp or other varying chunk, so the bytes depend
    only on the pixels."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img = Image.fromarray(upscale(a, factor), "RGBA")
    img.save(path, format="PNG", optimize=True)
