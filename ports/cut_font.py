#!/usr/bin/python3
"""The game's font cut down to the characters it draws, for the ports that
ship the font themselves (the web page, the Windows zip):

    cut_font.py FONT OUT

The whole DotGothic16 is 4.3 MB, almost all of it glyphs the game never
draws: it draws the menu's capitals and the sidebar's numbers (the start-up
check, src/installation.cpp, holds the font to them).
"""
import argparse

from fontTools import subset

# Printable ASCII: the menu's capitals and the sidebar's numbers with room to
# spare, so a new label never meets a missing glyph.
DRAWN = range(0x20, 0x7F)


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
    parser = argparse.ArgumentParser(description="The game's font cut down to the characters it draws.")
    parser.add_argument("font", help="the game's TrueType font")
    parser.add_argument("out", help="where the cut font goes")
    args = parser.parse_args()
    cut_font(args.font, args.out)


if __name__ == "__main__":
    main()
