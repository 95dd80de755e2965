#!/usr/bin/python3
"""The resource tree as the web page gets it: res/ without its notes, and the
game's font cut down to the characters the game draws, its licence beside it.

    make_res.py RES_DIR FONT OUT_DIR

The full font is 4.3 MB, almost all of it glyphs the game never draws; a page
downloads everything it uses before it starts.
"""
import shutil
import sys
from pathlib import Path

from fontTools import subset

# Printable ASCII: the menu's capitals and the sidebar's numbers with room to
# spare, so a new label never meets a missing glyph.
DRAWN = range(0x20, 0x7F)
FONT_LICENCE = Path('/usr/share/doc/fonts-dotgothic16/copyright')


def cut_font(font_path, out_path):
    options = subset.Options()
    # The outlines and their hinting stay as they are, so the letters come out
    # exactly as on the desktop.
    options.hinting = True
    font = subset.load_font(str(font_path), options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=DRAWN)
    subsetter.subset(font)
    subset.save_font(font, str(out_path), options)


def main():
    res, font, out = (Path(arg) for arg in sys.argv[1:4])
    made = out / '.made'
    made.unlink(missing_ok=True)
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(res, out, ignore=shutil.ignore_patterns('README.md'))
    (out / 'font').mkdir(exist_ok=True)
    cut_font(font, out / 'font' / 'Game_font.ttf')
    shutil.copyfile(FONT_LICENCE, out / 'font' / 'Game_font-OFL.txt')
    made.touch()


if __name__ == '__main__':
    main()
