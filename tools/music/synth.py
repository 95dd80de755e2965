#!/usr/bin/python3
"""Chiptune synthesiser for the music of Telmarch2 - Vesperhold.

Reads a text score (format described in README.md next to this file) and
writes a 16-bit stereo WAV that loops seamlessly: note release tails and the
echo are wrapped around from the end of the piece into its beginning, so the
last sample flows into the first one.

Usage:  synth.py SCORE.txt OUT.wav [--rate 22050]

Rendering is deterministic: the only randomness (noise for the drums) comes
from a fixed-seed generator.
"""

import argparse
import re
import sys
import wave

import numpy as np

NOTE_BASE = {"c": 0, "d": 2, "e": 4, "f": 5, "g": 7, "a": 9, "b": 11}
DRUM_NAMES = ("k", "s", "h", "o", "c", "t", "l", "p")


class ScoreError(Exception):
    pass


# ---------------------------------------------------------------- parsing

def parse_number(text, where):
    try:
        if "/" in text:
            num, den = text.split("/", 1)
            return float(num) / float(den)
        return float(text)
    except ValueError:
        raise ScoreError("%s: bad number %r" % (where, text))


def parse_pitch(text, where):
    m = re.fullmatch(r"([a-g])([#b]?)(-?\d)", text)
    if not m:
        raise ScoreError("%s: bad pitch %r" % (where, text))
    semis = NOTE_BASE[m.group(1)]
    if m.group(2) == "#":
        semis += 1
    elif m.group(2) == "b":
        semis -= 1
    return 12 * (int(m.group(3)) + 1) + semis  # midi number, c4 = 60


def parse_params(tokens, where):
    params = {}
    for tok in tokens:
        if "=" not in tok:
            raise ScoreError("%s: expected key=value, got %r" % (where, tok))
        key, val = tok.split("=", 1)
        if key == "wave" or key == "arpmode":
            params[key] = val
        elif "," in val:
            params[key] = [parse_number(v, where) for v in val.split(",")]
        else:
            params[key] = parse_number(val, where)
    return params


VOICE_DEFAULTS = {
    "wave": "pulse", "duty": 0.5, "gain": 0.3, "pan": 0.0,
    "a": 0.005, "d": 0.1, "s": 0.7, "r": 0.08, "legato": 0.92,
    "vib": [0.0, 0.0, 0.0],          # rate Hz, depth semitones, delay s
    "echo": 0.0, "arp": 0.0, "arpmode": "up", "detune": 0.0,
    "slide": 0.0, "oct": 0.0,
}


class Score:
    def __init__(self):
        self.title = ""
        self.tempo = 120.0
        self.meter = 4
        self.echo = [0.375, 0.5, 0.35, 0.5]  # delay L beats, delay R beats, feedback, wet
        self.voices = {}          # name -> params
        self.voice_order = []
        self.sections = {}        # name -> (length_beats, {voice: [events]})
        self.song = []            # list of section names
        self.master_gain_db = -2.0


def parse_score(path):
    score = Score()
    current = None  # (name, dict voice -> list of tokens with line info)
    with open(path) as fh:
        lines = fh.readlines()
    for lineno, raw in enumerate(lines, 1):
        where = "%s:%d" % (path, lineno)
        # '#' also marks sharps; a comment starts with '#' at the start of a
        # line or after white space
        line = re.sub(r"(^|\s)#.*$", "", raw).strip()
        if not line:
            continue
        words = line.split()
        head = words[0]
        if current is None:
            if head == "title":
                score.title = line[len("title"):].strip()
            elif head == "tempo":
                score.tempo = parse_number(words[1], where)
            elif head == "meter":
                score.meter = int(words[1])
            elif head == "peak":
                score.master_gain_db = parse_number(words[1], where)
            elif head == "echo":
                score.echo = [parse_number(w, where) for w in words[1:5]]
            elif head == "voice":
                name = words[1]
                params = dict(VOICE_DEFAULTS)
                params.update(parse_params(words[2:], where))
                score.voices[name] = params
                score.voice_order.append(name)
            elif head == "section":
                current = (words[1], {}, where)
            elif head.startswith("song"):
                score.song.extend(line.split(":", 1)[1].split())
            else:
                raise ScoreError("%s: unknown keyword %r" % (where, head))
        else:
            if head == "end":
                name, content, swhere = current
                score.sections[name] = build_section(score, name, content, swhere)
                current = None
                continue
            m = re.match(r"^([A-Za-z_][\w]*)(\*(\d+))?\s*:(.*)$", line)
            if not m:
                raise ScoreError("%s: expected 'voice: tokens'" % where)
            vname, rep, body = m.group(1), m.group(3), m.group(4)
            if vname not in score.voices:
                raise ScoreError("%s: unknown voice %r" % (where, vname))
            toks = [(t, where) for t in body.split()]
            current[1].setdefault(vname, []).extend(toks * (int(rep) if rep else 1))
    if current is not None:
        raise ScoreError("section %s not closed with 'end'" % current[0])
    for name in score.song:
        if name not in score.sections:
            raise ScoreError("song uses unknown section %r" % name)
    if not score.song:
        raise ScoreError("no song line")
    return score


def build_section(score, name, content, swhere):
    """Turn token lists into events: (start_beat, dur_beats, [pitches], vel)."""
    lengths = {}
    events_by_voice = {}
    for vname, toks in content.items():
        is_drum = score.voices[vname]["wave"] == "drums"
        pos = 0.0
        dur = 1.0
        events = []
        expanded = []
        for tok, where in toks:
            m = re.fullmatch(r"(.+?)\*(\d+)", tok)
            if m and tok != "|":
                expanded.extend([(m.group(1), where)] * int(m.group(2)))
            else:
                expanded.append((tok, where))
        for tok, where in expanded:
            if tok == "|":
                bars = pos / score.meter
                if abs(bars - round(bars)) > 1e-6:
                    raise ScoreError("%s: section %s voice %s: bar line at beat %g "
                                     "is not on a bar boundary" % (where, name, vname, pos))
                continue
            vel = 1.0
            if "@" in tok:
                tok, v = tok.split("@", 1)
                vel = parse_number(v, where)
            if ":" in tok:
                tok, d = tok.split(":", 1)
                dur = parse_number(d, where)
            if tok == "r":
                pass
            elif tok == "-":
                if not events:
                    raise ScoreError("%s: tie without a note" % where)
                events[-1][1] += dur
            else:
                if is_drum:
                    pitches = tok.split("+")
                    for p in pitches:
                        if p not in DRUM_NAMES:
                            raise ScoreError("%s: unknown drum %r" % (where, p))
                else:
                    pitches = [parse_pitch(p, where) for p in tok.split("+")]
                events.append([pos, dur, pitches, vel])
            pos += dur
        lengths[vname] = pos
        events_by_voice[vname] = events
    if not lengths:
        raise ScoreError("%s: empty section %s" % (swhere, name))
    length = max(lengths.values())
    for vname, ln in lengths.items():
        if abs(ln - length) > 1e-6:
            raise ScoreError("%s: section %s: voice %s lasts %g beats, others %g"
                             % (swhere, name, vname, ln, length))
    if abs(length / score.meter - round(length / score.meter)) > 1e-6:
        raise ScoreError("%s: section %s is not a whole number of bars" % (swhere, name))
    return length, events_by_voice


# ---------------------------------------------------------------- synthesis

def poly_blep(t, dt):
    """Band-limiting correction for a unit step at phase 0 (t in [0,1))."""
    out = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    out[m] = x + x - x * x - 1.0
    m = t > 1.0 - dt
    x = (t[m] - 1.0) / dt[m]
    out[m] = x * x + x + x + 1.0
    return out


def osc(wave_name, phase, dt, duty):
    t = phase - np.floor(phase)
    if wave_name == "pulse":
        saw1 = 2.0 * t - 1.0 - poly_blep(t, dt)
        t2 = t + (1.0 - duty)
        t2 -= np.floor(t2)
        saw2 = 2.0 * t2 - 1.0 - poly_blep(t2, dt)
        # the difference of two shifted saws is a zero-mean pulse
        return saw1 - saw2
    if wave_name == "saw":
        return 2.0 * t - 1.0 - poly_blep(t, dt)
    if wave_name == "triangle":
        tri = 4.0 * np.abs(t - 0.5) - 1.0
        # 4-bit stepping like old sound chips, softened
        stepped = np.round(tri * 7.5) / 7.5
        return 0.75 * tri + 0.25 * stepped
    if wave_name == "sine":
        return np.sin(2 * np.pi * t)
    raise ScoreError("unknown wave %r" % wave_name)


def envelope(n_gate, n_total, sr, a, d, s, r):
    """ADSR: attack/decay/release in seconds, exponential-ish decay."""
    t = np.arange(n_total) / sr
    env = np.empty(n_total)
    na = max(1, int(a * sr))
    att = np.minimum(t / max(a, 1e-4), 1.0)
    dec = s + (1.0 - s) * np.exp(-np.maximum(t - a, 0.0) / max(d, 1e-4))
    env = np.where(np.arange(n_total) < na, att, dec)
    if n_gate < n_total:
        level = env[min(n_gate, n_total) - 1] if n_gate > 0 else 0.0
        tr = (np.arange(n_total - n_gate) + 1) / sr
        env[n_gate:] = level * np.exp(-tr / max(r / 4.0, 1e-4))
        env[n_gate:] *= np.clip(1.0 - tr / max(r, 1e-4), 0.0, 1.0)
    return env


def expand_arps(events, p, spb):
    if p["arp"] <= 0:
        return events
    out = []
    step = p["arp"]
    for start, dur, pitches, vel in events:
        if len(pitches) == 1:
            out.append([start, dur, pitches, vel])
            continue
        seq = sorted(pitches)
        if p["arpmode"] == "down":
            seq = seq[::-1]
        elif p["arpmode"] == "updown" and len(seq) > 2:
            seq = seq + seq[-2:0:-1]
        n = int(round(dur / step))
        for i in range(n):
            out.append([start + i * step, step, [seq[i % len(seq)]], vel])
    return out


def render_voice(p, events, spb, sr, n_total):
    buf = np.zeros(n_total + int(sr * 4))
    events = expand_arps(events, p, spb)
    rel = p["r"]
    for start, dur, pitches, vel in events:
        s0 = int(round(start * spb * sr))
        n_gate = max(1, int(round(dur * spb * sr * p["legato"])))
        n = n_gate + int(rel * sr)
        env = envelope(n_gate, n, sr, p["a"], p["d"], p["s"], rel)
        t = np.arange(n) / sr
        for pitch in pitches:
            f0 = 440.0 * 2.0 ** ((pitch + 12 * p["oct"] - 69) / 12.0)
            semis = np.zeros(n)
            rate, depth, delay = p["vib"]
            if depth > 0:
                ramp = np.clip((t - delay) / 0.25, 0.0, 1.0)
                semis += depth * ramp * np.sin(2 * np.pi * rate * t)
            if p["slide"] > 0:
                # short upward scoop into the note
                semis -= p["slide"] * np.exp(-t / 0.03)
            detunes = [0.0] if p["detune"] == 0 else [-p["detune"], p["detune"]]
            for dc in detunes:
                f = f0 * 2.0 ** ((semis + dc / 100.0) / 12.0)
                dt = f / sr
                phase = np.cumsum(dt) - dt[0]
                sig = osc(p["wave"], phase, dt, p["duty"])
                buf[s0:s0 + n] += sig * env * vel / len(detunes)
    out = buf[:n_total].copy()
    tail = buf[n_total:]
    out[:len(tail)] += tail           # wrap release tails into the start
    return out * p["gain"]


def fft_filter(x, resp_fn, sr):
    """Circular (loop-periodic) filtering with frequency response resp_fn(f)."""
    spectrum = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / sr)
    return np.fft.irfft(spectrum * resp_fn(f), len(x))


def make_drums(sr, rng):
    def noise(n):
        return rng.uniform(-1.0, 1.0, n)

    def band(x, lo, hi):
        def resp(f):
            r = np.ones_like(f)
            if lo:
                r *= 1.0 / np.sqrt(1.0 + (lo / np.maximum(f, 1.0)) ** 4)
            if hi:
                r *= 1.0 / np.sqrt(1.0 + (f / hi) ** 4)
            return r
        return fft_filter(x, resp, sr)

    def t_(sec):
        return np.arange(int(sec * sr)) / sr

    kit = {}
    t = t_(0.35)
    f = 45.0 + 110.0 * np.exp(-t / 0.035)
    ph = np.cumsum(f / sr)
    kit["k"] = np.sin(2 * np.pi * ph) * np.exp(-t / 0.12) \
        + 0.3 * band(noise(len(t)), 0, 3000) * np.exp(-t / 0.006)
    t = t_(0.3)
    f = 175.0 + 60.0 * np.exp(-t / 0.02)
    tone = np.sin(2 * np.pi * np.cumsum(f / sr)) * np.exp(-t / 0.05)
    kit["s"] = 0.55 * tone + 0.8 * band(noise(len(t)), 900, 7000) * np.exp(-t / 0.075)
    t = t_(0.08)
    kit["h"] = 0.45 * band(noise(len(t)), 6000, 0) * np.exp(-t / 0.018)
    t = t_(0.4)
    kit["o"] = 0.4 * band(noise(len(t)), 5000, 0) * np.exp(-t / 0.12)
    t = t_(1.6)
    kit["c"] = 0.5 * band(noise(len(t)), 3000, 0) * np.exp(-t / 0.45)
    t = t_(0.45)
    f = 90.0 + 70.0 * np.exp(-t / 0.06)
    kit["t"] = np.sin(2 * np.pi * np.cumsum(f / sr)) * np.exp(-t / 0.16)
    t = t_(0.06)
    kit["l"] = 0.6 * band(noise(len(t)), 1500, 5000) * np.exp(-t / 0.012) \
        + 0.3 * np.sin(2 * np.pi * 820 * t) * np.exp(-t / 0.01)   # rim click
    t = t_(0.25)
    f = 140.0 + 40.0 * np.exp(-t / 0.03)
    kit["p"] = 0.7 * np.sin(2 * np.pi * np.cumsum(f / sr)) * np.exp(-t / 0.07) \
        + 0.2 * band(noise(len(t)), 400, 2500) * np.exp(-t / 0.03)   # soft tom/pat
    for key in kit:  # fade every hit to exactly zero
        x = kit[key]
        x[-64:] *= np.linspace(1.0, 0.0, 64)
    return kit


def render_drums(p, events, spb, sr, n_total, kit):
    buf = np.zeros(n_total + int(sr * 2))
    for start, dur, names, vel in events:
        s0 = int(round(start * spb * sr))
        for name in names:
            hit = kit[name]
            buf[s0:s0 + len(hit)] += hit * vel
    out = buf[:n_total].copy()
    tail = buf[n_total:]
    out[:len(tail)] += tail
    return out * p["gain"]


def render(score, sr):
    spb = 60.0 / score.tempo
    # lay out the song
    timeline = {v: [] for v in score.voice_order}
    pos = 0.0
    for sname in score.song:
        length, evs = score.sections[sname]
        for vname, events in evs.items():
            for start, dur, pitches, vel in events:
                timeline[vname].append([pos + start, dur, list(pitches), vel])
        pos += length
    total_beats = pos
    n_total = int(round(total_beats * spb * sr))
    rng = np.random.default_rng(20240611)
    kit = make_drums(sr, rng)
    left = np.zeros(n_total)
    right = np.zeros(n_total)
    send_l = np.zeros(n_total)
    send_r = np.zeros(n_total)
    for vname in score.voice_order:
        p = score.voices[vname]
        if p["wave"] == "drums":
            mono = render_drums(p, timeline[vname], spb, sr, n_total, kit)
        else:
            mono = render_voice(p, timeline[vname], spb, sr, n_total)
        pan = p["pan"]
        gl = np.cos((pan + 1.0) * np.pi / 4.0) * np.sqrt(2.0)
        gr = np.sin((pan + 1.0) * np.pi / 4.0) * np.sqrt(2.0)
        left += mono * gl
        right += mono * gr
        if p["echo"] > 0:
            send_l += mono * gl * p["echo"]
            send_r += mono * gr * p["echo"]
    # circular feedback echo, damped, exact for a looping piece
    dl, dr, fb, wet = score.echo
    for send, out, dbeats in ((send_l, left, dl), (send_r, right, dr)):
        if wet <= 0:
            continue
        delay = dbeats * spb

        def resp(f, delay=delay):
            z = np.exp(-2j * np.pi * f * delay)
            damp = 1.0 / (1.0 + 1j * f / 2500.0)
            return wet * z * damp / (1.0 - fb * z * damp)
        out += fft_filter(send, resp, sr)
    # master: remove DC / sub rumble, gentle top roll-off
    def master(f):
        hp = 1.0 / np.sqrt(1.0 + (25.0 / np.maximum(f, 0.1)) ** 4)
        lp = 1.0 / np.sqrt(1.0 + (f / 9000.0) ** 4)
        return hp * lp
    left = fft_filter(left, master, sr)
    right = fft_filter(right, master, sr)
    stereo = np.stack([left, right], axis=1)
    peak = np.max(np.abs(stereo))
    target = 10.0 ** (score.master_gain_db / 20.0)
    stereo *= target / peak
    return stereo, total_beats


def write_wav(path, stereo, sr):
    pcm = np.clip(np.round(stereo * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(sr)
        w.writeframes(pcm.tobytes())


def main(argv):
    parser = argparse.ArgumentParser(description="Render a written score to a WAV file.")
    parser.add_argument("score")
    parser.add_argument("wav")
    parser.add_argument("--rate", type=int, default=22050, help="samples a second (22050)")
    args = parser.parse_args(argv[1:])
    sr = args.rate
    score = parse_score(args.score)
    stereo, beats = render(score, sr)
    write_wav(args.wav, stereo, sr)
    rms = np.sqrt(np.mean(stereo ** 2))
    print("%s: %d bars, %.2f s, %d frames, peak %.2f dBFS, rms %.2f dBFS"
          % (args.score, beats / score.meter, len(stereo) / sr, len(stereo),
             20 * np.log10(np.max(np.abs(stereo))), 20 * np.log10(rms)))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except ScoreError as exc:
        print("score error: %s" % exc, file=sys.stderr)
        sys.exit(1)
