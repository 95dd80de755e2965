#!/usr/bin/python3
"""Check the encoded sound effects against their renders.

Usage: check_effects.py RENDER_DIR OGG_DIR

Decodes every OGG_DIR/<name>.ogg with oggdec and fails unless it is mono,
22050 Hz, as long as its render RENDER_DIR/<name>.wav, shorter than 1.5 s,
and does not clip. Prints a table: length, size, peak and loudness (the
loudest 50 ms, as RMS) of each effect.
"""
import argparse
import glob
import os
import subprocess
import sys
import tempfile

import numpy as np

from tools.music.check import read_wav  # the music's checker
from tools.sfx.sfx import RATE, db, short_term_peak_rms

MAX_SECONDS = 1.5


def main(render_dir, ogg_dir):
    ok = True
    print("| File | Length | Size | Peak | Loudness (loudest 50 ms) |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as tmp:
        for ogg in sorted(glob.glob(os.path.join(ogg_dir, "*.ogg"))):
            name = os.path.basename(ogg)[:-4]
            dec_path = os.path.join(tmp, name + ".wav")
            subprocess.run(["oggdec", "-Q", "-o", dec_path, ogg], check=True)
            dec, rate = read_wav(dec_path)
            ref, _ = read_wav(os.path.join(render_dir, name + ".wav"))
            mono = dec[:, 0]
            peak = np.max(np.abs(mono))
            print("| `%s.ogg` | %.2f s | %.1f KB | %.1f dBFS | %.1f dBFS |"
                  % (name, len(mono) / rate, os.path.getsize(ogg) / 1024.0, db(peak),
                     db(short_term_peak_rms(mono))))
            problems = []
            if dec.shape[1] != 1:
                problems.append("not mono")
            if rate != RATE:
                problems.append("not %d Hz" % RATE)
            if len(dec) != len(ref):
                problems.append("decoded length %d differs from the render %d" % (len(dec), len(ref)))
            if len(mono) >= MAX_SECONDS * rate:
                problems.append("longer than %.1f s" % MAX_SECONDS)
            if peak >= 1.0 - 1e-4:
                problems.append("clips")
            for problem in problems:
                print("  FAIL %s: %s" % (name, problem))
                ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Check the encoded sound effects against their renders.")
    parser.add_argument("render_dir")
    parser.add_argument("ogg_dir")
    args = parser.parse_args()
    sys.exit(main(args.render_dir, args.ogg_dir))
