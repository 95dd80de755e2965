#!/usr/bin/python3
"""Sound-effect synthesiser for Telmarch2 - Vesperhold.

Reads the effect sheet (format in README.md next to this file) and writes one
16-bit mono WAV per effect into OUT_DIR. It borrows the oscillators, the
envelope, the filters and the note names of the music synthesiser, so the
effects share the voice of the music.

Usage:  sfx.py EFFECTS.txt OUT_DIR [NAME ...]

Rendering is deterministic: noise comes from a generator seeded with the
effect's own name.
"""

import argparse
import os
import re
import sys
import wave
import zlib

import numpy as np

from tools.music import synth  # the music synthesiser, next door
from tools.sfx import loudness

RATE = 22050
FADE = 64            # every effect fades to exact silence over its last samples
WINDOW = 0.05        # seconds: the RMS window of the table's "loudest 50 ms"
CEILING = -6.0       # dBFS: no effect peaks higher, so a few at once over the music keep clear of full scale
LIMIT_HOLD = 0.002   # seconds the limiter looks ahead and holds, so it bends no single wave


class SheetError(Exception):
    pass


# ---------------------------------------------------------------- parsing

LAYER_DEFAULTS = {
    "tone": {"at": 0.0, "dur": 0.1, "wave": "pulse", "duty": 0.5, "from": "a4", "to": None,
             "glide": 0.0, "a": 0.002, "d": 0.1, "s": 0.5, "r": 0.05, "gain": 1.0,
             "vib": [0.0, 0.0]},
    "noise": {"at": 0.0, "dur": 0.1, "lo": 0.0, "hi": 0.0, "lo2": None, "hi2": None,
              "a": 0.002, "d": 0.1, "s": 0.0, "r": 0.05, "gain": 1.0, "steps": 0.0},
    "notes": {"at": 0.0, "step": 0.08, "len": None, "wave": "pulse", "duty": 0.5,
              "a": 0.002, "d": 0.05, "s": 0.4, "r": 0.04, "gain": 1.0, "slide": 0.0,
              "vib": [0.0, 0.0]},
    "drum": {"at": 0.0, "gain": 1.0, "hit": "k"},
}


def frequency(text, where):
    """A note name such as c#5, or a frequency in Hz."""
    if re.fullmatch(r"[a-g][#b]?-?\d", text):
        return 440.0 * 2.0 ** ((synth.parse_pitch(text, where) - 69) / 12.0)
    return synth.parse_number(text, where)


def parse_layer(kind, words, where):
    params = dict(LAYER_DEFAULTS[kind])
    tail = []
    if kind == "notes":
        if ":" not in words:
            raise SheetError("%s: notes need ': pitch ...'" % where)
        cut = words.index(":")
        words, tail = words[:cut], words[cut + 1:]
        if not tail:
            raise SheetError("%s: notes without pitches" % where)
    for word in words:
        if "=" not in word:
            raise SheetError("%s: expected key=value, got %r" % (where, word))
        key, value = word.split("=", 1)
        if key not in params:
            raise SheetError("%s: %s has no %r" % (where, kind, key))
        if key in ("wave", "hit"):
            params[key] = value
        elif key in ("from", "to"):
            params[key] = frequency(value, where)
        elif "," in value:
            params[key] = [synth.parse_number(v, where) for v in value.split(",")]
        else:
            params[key] = synth.parse_number(value, where)
    if kind == "notes":
        params["pitches"] = [[frequency(p, where) for p in tok.split("+")] if tok != "r" else []
                             for tok in tail]
    if kind == "tone" and isinstance(params["from"], str):
        params["from"] = frequency(params["from"], where)
    if kind == "drum" and params["hit"] not in synth.DRUM_NAMES:
        raise SheetError("%s: unknown drum %r" % (where, params["hit"]))
    return kind, params


def parse_sheet(path):
    """Returns the effects in sheet order: (name, header, [(kind, params)])."""
    effects = []
    current = None
    with open(path) as fh:
        lines = fh.readlines()
    for lineno, raw in enumerate(lines, 1):
        where = "%s:%d" % (path, lineno)
        line = re.sub(r"(^|\s)#.*$", "", raw).strip()
        if not line:
            continue
        words = line.replace(":", " : ").split()
        head = words[0]
        if head == "effect":
            if current is not None:
                raise SheetError("%s: effect %s not closed with 'end'" % (where, current[0]))
            header = {"length": 0.3, "loudness": -18.0}
            for word in words[2:]:
                key, _, value = word.partition("=")
                if key not in header:
                    raise SheetError("%s: effect has no %r" % (where, key))
                header[key] = synth.parse_number(value, where)
            current = (words[1], header, [])
        elif head == "end":
            if current is None:
                raise SheetError("%s: 'end' without 'effect'" % where)
            if not current[2]:
                raise SheetError("%s: effect %s has no layers" % (where, current[0]))
            effects.append(current)
            current = None
        elif head in LAYER_DEFAULTS:
            if current is None:
                raise SheetError("%s: %s outside an effect" % (where, head))
            current[2].append(parse_layer(head, words[1:], where))
        else:
            raise SheetError("%s: unknown keyword %r" % (where, head))
    if current is not None:
        raise SheetError("effect %s not closed with 'end'" % current[0])
    names = [e[0] for e in effects]
    if len(set(names)) != len(names):
        raise SheetError("an effect name is used twice")
    return effects


# ---------------------------------------------------------------- synthesis

def gate_envelope(p, dur):
    """The music's ADSR, held for `dur` seconds, then released."""
    n_gate = max(1, int(round(dur * RATE)))
    n = n_gate + int(p["r"] * RATE)
    return synth.envelope(n_gate, n, RATE, p["a"], p["d"], p["s"], p["r"])


def glide_curve(f0, f1, n, glide):
    """Frequency over n samples: from f0 towards f1, exponentially in pitch
    with time constant `glide` seconds (0: a straight sweep in pitch)."""
    if f1 is None or f1 == f0:
        return np.full(n, f0)
    t = np.arange(n) / RATE
    if glide > 0:
        amount = 1.0 - np.exp(-t / glide)
    else:
        amount = np.linspace(0.0, 1.0, n)
    return f0 * (f1 / f0) ** amount


def oscillate(wave_name, freq, duty):
    dt = freq / RATE
    phase = np.cumsum(dt) - dt[0]
    return synth.osc(wave_name, phase, dt, duty)


def render_tone(p):
    env = gate_envelope(p, p["dur"])
    freq = glide_curve(p["from"], p["to"], len(env), p["glide"])
    rate, depth = p["vib"]
    if depth > 0:
        t = np.arange(len(env)) / RATE
        freq = freq * 2.0 ** (depth * np.sin(2 * np.pi * rate * t) / 12.0)
    return oscillate(p["wave"], freq, p["duty"]) * env * p["gain"]


def render_noise(p, rng):
    env = gate_envelope(p, p["dur"])
    n = len(env)
    noise = rng.uniform(-1.0, 1.0, n)
    if p["steps"] > 0:
        # sample-and-hold noise: the crunchy noise of old sound chips
        hold = max(1, int(RATE / p["steps"]))
        noise = np.repeat(noise[::hold], hold)[:n]
    lo0, hi0 = p["lo"], p["hi"]
    lo1 = lo0 if p["lo2"] is None else p["lo2"]
    hi1 = hi0 if p["hi2"] is None else p["hi2"]
    if lo0 == lo1 and hi0 == hi1:
        out = band(noise, lo0, hi0)
    else:
        # a sweeping band: filter in short overlapping blocks
        out = np.zeros(n)
        block = 256
        win = np.hanning(2 * block)
        padded = np.concatenate([np.zeros(block), noise, np.zeros(2 * block)])
        acc = np.zeros(len(padded))
        for start in range(0, n + block, block):
            where = min(max(start, 0), n - 1) / max(n - 1, 1)
            lo = lo0 * (lo1 / lo0) ** where if lo0 > 0 and lo1 > 0 else lo0 + (lo1 - lo0) * where
            hi = hi0 * (hi1 / hi0) ** where if hi0 > 0 and hi1 > 0 else hi0 + (hi1 - hi0) * where
            seg = padded[start:start + 2 * block] * win
            acc[start:start + 2 * block] += band(seg, lo, hi)
        out = acc[block:block + n]
    return out * env * p["gain"]


def band(x, lo, hi):
    """The music's fourth-order band filter (applied in the frequency domain)."""
    def resp(f):
        r = np.ones_like(f)
        if lo:
            r *= 1.0 / np.sqrt(1.0 + (lo / np.maximum(f, 1.0)) ** 4)
        if hi:
            r *= 1.0 / np.sqrt(1.0 + (f / hi) ** 4)
        return r
    if not lo and not hi:
        return x
    # zero padding keeps the filter from wrapping the end onto the start
    padded = np.concatenate([x, np.zeros(len(x))])
    return synth.fft_filter(padded, resp, RATE)[:len(x)]


def render_notes(p):
    held = p["len"] if p["len"] is not None else p["step"]
    pieces = []
    for i, chord in enumerate(p["pitches"]):
        for f0 in chord:
            tone = dict(p, dur=held, to=None, glide=0.0, **{"from": f0})
            sig = render_tone(tone)
            if p["slide"] > 0:
                # a quick upward scoop into the note, as in the music
                n = len(sig)
                t = np.arange(n) / RATE
                freq = f0 * 2.0 ** (-p["slide"] * np.exp(-t / 0.02) / 12.0)
                env = gate_envelope(p, held)
                sig = oscillate(p["wave"], freq, p["duty"]) * env * p["gain"]
            pieces.append((i * p["step"], sig))
    return pieces


def render_effect(name, header, layers, kit):
    n = int(round(header["length"] * RATE))
    buf = np.zeros(n + RATE * 2)
    rng = np.random.default_rng(zlib.crc32(name.encode()))
    for kind, p in layers:
        if kind == "notes":
            pieces = render_notes(p)
            pieces = [(p["at"] + at, sig) for at, sig in pieces]
        elif kind == "tone":
            pieces = [(p["at"], render_tone(p))]
        elif kind == "noise":
            pieces = [(p["at"], render_noise(p, rng))]
        else:
            pieces = [(p["at"], kit[p["hit"]] * p["gain"])]
        for at, sig in pieces:
            s0 = int(round(at * RATE))
            buf[s0:s0 + len(sig)] += sig
    out = buf[:n].copy()
    # remove DC and sub rumble like the music's master filter, then fade out
    out = band(out, 30.0, 9000.0)
    out[-FADE:] *= np.linspace(1.0, 0.0, FADE)
    if np.max(np.abs(out)) <= 0:
        raise SheetError("effect %s is silent" % name)
    # Scale to the sheet's loudness and hold the peaks under the ceiling;
    # limiting takes some loudness away, so scale and limit again until the
    # loudness settles.
    for _ in range(6):
        out = limit(out * 10.0 ** ((header["loudness"] - heard_loudness(out)) / 20.0))
    return out


def heard_loudness(mono):
    """Loudness in LUFS of the effect's loudest 100 ms, as the mixer plays it
    on both sides of the stereo output."""
    both = loudness.k_weight(np.stack([mono, mono], axis=1), RATE)
    power = loudness.block_power(both, RATE, loudness.BLOCK_SHORT, 1.0 / RATE)
    return float(loudness.power_to_lufs(np.max(power)))


def limit(x):
    """Pulls the peaks down to CEILING with a gain that never rises above what
    any sample within LIMIT_HOLD needs, then eases: no overshoot, no clicks."""
    ceiling = 10.0 ** (CEILING / 20.0)
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    r = int(LIMIT_HOLD * RATE)
    padded = np.pad(need, r, constant_values=1.0)
    windows = np.lib.stride_tricks.sliding_window_view(padded, 2 * r + 1)
    held = np.pad(windows.min(axis=1), r, constant_values=1.0)
    gain = np.convolve(held, np.ones(2 * r + 1) / (2 * r + 1), mode="valid")
    return x * gain


def short_term_peak_rms(x):
    """The loudest 50 ms stretch of the signal, as an RMS value."""
    w = int(WINDOW * RATE)
    if len(x) <= w:
        return float(np.sqrt(np.mean(x ** 2)))
    power = np.convolve(x ** 2, np.ones(w) / w, mode="valid")
    return float(np.sqrt(np.max(power)))


def write_wav(path, mono):
    pcm = np.clip(np.round(mono * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def db(v):
    return 20 * np.log10(max(float(v), 1e-12))


def main(argv):
    parser = argparse.ArgumentParser(description="Render the sheet of sound effects to WAV files.")
    parser.add_argument("sheet")
    parser.add_argument("out_dir")
    parser.add_argument("names", nargs="*", help="only these effects")
    args = parser.parse_args(argv[1:])
    effects = parse_sheet(args.sheet)
    wanted = set(args.names)
    unknown = wanted - {e[0] for e in effects}
    if unknown:
        raise SheetError("no such effect: %s" % ", ".join(sorted(unknown)))
    kit = synth.make_drums(RATE, np.random.default_rng(20240611))
    for name, header, layers in effects:
        if wanted and name not in wanted:
            continue
        mono = render_effect(name, header, layers, kit)
        write_wav(os.path.join(args.out_dir, name + ".wav"), mono)
        print("%-14s %.3f s  peak %6.2f dBFS  loudness %6.2f LUFS (loudest 100 ms)  rms %6.2f dBFS"
              % (name, len(mono) / RATE, db(np.max(np.abs(mono))), heard_loudness(mono),
                 db(np.sqrt(np.mean(mono ** 2)))))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except (SheetError, synth.ScoreError) as exc:
        print("effect sheet error: %s" % exc, file=sys.stderr)
        sys.exit(1)
