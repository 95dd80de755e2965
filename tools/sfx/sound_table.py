#!/usr/bin/python3
"""The table of the sound effects' figures in res/README.md, measured.

Usage: sound_table.py [--sfx-dir res/sound/sfx] [--write FILE | --check FILE]

Decodes every effect with oggdec and prints one row per file: its length,
its size, its sample peak in dBFS (the largest sample of the 16-bit decode,
as `sox FILE -n stats` reports it as "Pk lev dB") and its loudness as the
table has always given it, the RMS level of the loudest 50 ms (the sheet's
own measure, `short_term_peak_rms` in sfx.py). With --write it puts the
table into FILE between the two marker lines, with --check it fails (exit
status 1, with the difference) unless FILE already holds exactly that table.
So the figures in the README are the files' own, and a new or changed
effect cannot leave them behind: `make sound-table` rewrites them.

Needs numpy (Debian python3-numpy) and oggdec (vorbis-tools).
"""
import argparse
import difflib
import glob
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

from tools.sfx.sfx import db, short_term_peak_rms

BEGIN = "<!-- sound-table: made by `make sound-table` (tools/sfx/sound_table.py); do not edit by hand -->"
END = "<!-- sound-table: end -->"
HEADER = ["| File | Length | Size | Peak | Loudness (loudest 50 ms) |", "|---|---|---|---|---|"]


def decode(path, tmp):
    """The effect's first channel as floats in [-1, 1), and its rate."""
    out = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
    with wave.open(out) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, channels)[:, 0].astype(float) / 32768.0, rate


def rows(sfx_dir):
    lines = list(HEADER)
    with tempfile.TemporaryDirectory() as tmp:
        for path in sorted(glob.glob(os.path.join(sfx_dir, "*.ogg"))):
            x, rate = decode(path, tmp)
            lines.append("| `%s` | %.2f s | %.1f KB | %.1f dBFS | %.1f dBFS |"
                         % (os.path.basename(path), len(x) / rate, os.path.getsize(path) / 1024.0,
                            db(np.max(np.abs(x))), db(short_term_peak_rms(x))))
    return lines


def with_table(text, table, name):
    """text with the lines between the markers replaced by table."""
    lines = text.split("\n")
    if lines.count(BEGIN) != 1 or lines.count(END) != 1 or lines.index(BEGIN) > lines.index(END):
        raise SystemExit("%s: needs one line\n%s\nand after it one line\n%s" % (name, BEGIN, END))
    start, end = lines.index(BEGIN), lines.index(END)
    return "\n".join(lines[:start + 1] + table + lines[end:])


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Measure the sound effects into their table.")
    parser.add_argument("--sfx-dir", default=os.path.join(here, "..", "..", "res", "sound", "sfx"))
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--write", metavar="FILE", help="put the table into FILE between its markers")
    mode.add_argument("--check", metavar="FILE", help="fail unless FILE holds the table as measured")
    args = parser.parse_args(argv[1:])
    table = rows(args.sfx_dir)
    if len(table) == len(HEADER):
        raise SystemExit("no effects in %s" % args.sfx_dir)
    if not (args.write or args.check):
        print("\n".join(table))
        return 0
    name = args.write or args.check
    with open(name, encoding="utf-8") as f:
        text = f.read()
    wanted = with_table(text, table, name)
    if args.write:
        if wanted != text:
            with open(name, "w", encoding="utf-8") as f:
                f.write(wanted)
        print("%s: %d effects" % (name, len(table) - len(HEADER)))
        return 0
    if wanted == text:
        print("%s: the table of %d effects is as measured" % (name, len(table) - len(HEADER)))
        return 0
    sys.stdout.writelines(difflib.unified_diff(text.splitlines(True), wanted.splitlines(True),
                                               name + " (as it is)", name + " (as measured)"))
    print("%s: the effects' table differs from the files; run `make sound-table`" % name)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
