#!/usr/bin/python3
"""Check a rendered WAV and its Ogg Vorbis encode for looping use.

Usage: check.py RENDER.wav ENCODED.ogg

Decodes the Ogg file with oggdec and reports: length (must equal the render,
i.e. the encoder added no silence), peak and RMS level, and the loop seam
(the jump from the last sample to the first, and its second difference,
compared with the largest ordinary sample-to-sample steps within 2048 frames
on either side), and the encoding error right at the seam.  Exits 1 on failure.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np


def read_wav(path):
    with wave.open(path, "rb") as w:
        n = w.getnframes()
        ch = w.getnchannels()
        rate = w.getframerate()
        data = np.frombuffer(w.readframes(n), dtype="<i2").astype(np.float64)
    return data.reshape(-1, ch) / 32768.0, rate


def seam_report(x):
    """Compare the wrap-around step (last -> first sample) with the steps
    inside a window on both sides of the seam."""
    w = 2048
    around = np.concatenate([x[-w:], x[:w]])           # seam sits between w-1 and w
    steps = np.abs(np.diff(around, axis=0))
    seam = steps[w - 1]
    inner = np.delete(steps, w - 1, axis=0)
    typical = np.max(inner, axis=0)
    # second difference (click detector): seam vs. the neighbourhood
    d2 = np.abs(np.diff(around, n=2, axis=0))
    seam_d2 = np.max(d2[w - 3:w + 1], axis=0)
    typical_d2 = np.max(np.delete(d2, np.s_[w - 3:w + 1], axis=0), axis=0)
    return seam, typical, seam_d2, typical_d2


def db(v):
    return 20 * np.log10(max(float(v), 1e-12))


def main(wav_path, ogg_path):
    ref, rate = read_wav(wav_path)
    with tempfile.TemporaryDirectory() as tmp:
        dec_path = os.path.join(tmp, "dec.wav")
        subprocess.run(["oggdec", "-Q", "-o", dec_path, ogg_path], check=True)
        dec, drate = read_wav(dec_path)
    ok = True
    print("%s: %d Hz, %d ch, %d frames (%.3f s), %d bytes"
          % (os.path.basename(ogg_path), drate, dec.shape[1], len(dec),
             len(dec) / drate, os.path.getsize(ogg_path)))
    if drate != rate or len(dec) != len(ref) or dec.shape[1] != 2:
        print("  FAIL: decoded length/format differs from the render (%d frames)" % len(ref))
        ok = False
    for label, x in (("render", ref), ("decoded", dec)):
        peak = np.max(np.abs(x))
        rms = np.sqrt(np.mean(x ** 2))
        seam, typical, seam_d2, typical_d2 = seam_report(x)
        print("  %-8s peak %6.2f dBFS  rms %6.2f dBFS  seam step L/R %.4f/%.4f "
              "(largest nearby %.4f/%.4f)  seam d2 %.4f/%.4f (largest nearby %.4f/%.4f)"
              % (label, db(peak), db(rms), seam[0], seam[1], typical[0], typical[1],
                 seam_d2[0], seam_d2[1], typical_d2[0], typical_d2[1]))
        if peak >= 1.0 - 1e-4:
            print("  FAIL: clipping")
            ok = False
        if np.any(seam > typical) or np.any(seam_d2 > typical_d2):
            print("  FAIL: the seam jump is larger than ordinary steps nearby")
            ok = False
    if len(dec) == len(ref):
        err = np.sqrt(np.mean((dec - ref) ** 2))
        edge = np.concatenate([dec[:256] - ref[:256], dec[-256:] - ref[-256:]])
        edge_err = np.sqrt(np.mean(edge ** 2))
        print("  encode error rms %.2f dBFS overall, %.2f dBFS in the 256 frames "
              "on each side of the seam" % (db(err), db(edge_err)))
        if edge_err > 4 * err + 1e-3:
            print("  FAIL: the encode distorts the seam")
            ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description="Check a rendered track against its Ogg Vorbis file.")
    parser.add_argument("wav")
    parser.add_argument("ogg")
    args = parser.parse_args()
    sys.exit(main(args.wav, args.ogg))
