#!/usr/bin/python3
"""Hear every sound effect in the real game.

Usage: verify_in_game.py [--build DIR] [--display :N] [--keep DIR] [--runs on,off,music,exit]

Plays the Release program (DIR/telmarch, default build/) in a real window
under Xvfb with SDL's disk audio driver, which writes everything the mixer
plays to a raw file, drives it with xdotool through a purpose-made floor
(tests/sound/check_floors) that reaches every moment of the effects table in
one walk, and finds each effect in the raw output by matching its decoded
samples. Three runs:

  on     sound on, music tracks replaced by silent Oggs: each moment must be
         followed by its effect's samples, and the whole output must be
         explained by the effects found;
  off    the menu's sound switch turned off first, then the same walk: after
         the switch the output must be silent (every sample 0);
  music  sound on with the real music: the peak of the mix and the number of
         samples at full scale (the mix must not saturate);
  exit   one step onto the exit stair, which ends the game: at least 0.7 s
         of the stair's 0.8 s effect must reach the device before the
         program ends.

The data is staged in a temporary directory (a copy of the program with the
built resource tree beside it, the levels replaced by the check floors), so
the shipped data is never touched. Needs Xvfb, xdotool, oggenc/oggdec
(vorbis-tools) and numpy. Takes about two and a half minutes; exit status 0
when every moment was heard, nothing was heard with the sound off and the
mix did not saturate.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time
import wave

import numpy as np


from tests.xgame import xgame

from tools.sfx import loudness

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FLOORS = os.path.join(HERE, "check_floors")
# One step onto the exit stair, for the run 'exit'.
EXIT_FLOOR = os.path.join(HERE, "exit_floor")
# How much of the stair's effect (0.8 s) must be written before the program ends.
EXIT_HEARD = 0.7

# The device format the game opens the mixer with (media::open_audio):
# 22050 Hz, signed 16-bit, stereo. The disk driver writes it raw.
RATE = 22050
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS
FULL_SCALE = 32767

# A single step holds its key 150 ms: one step (a step costs 180-200 ms) even
# when a frame comes late. Longer walks hold their key past the step that
# ends against a stone or a wall, so they end on the same tile however the
# frames fall.
STEP_HOLD = 0.15
PRESS_HOLD = 0.1  # Space, E and Q act on the press itself
REST = 0.15       # after every key, before the next
RUN_LIMIT = 120  # seconds before timeout ends a stuck game

# The mix a player can hear: every effect's loudest 100 ms at least MARGIN_DB
# over the music in the same 100 ms, and a minute of play between these
# integrated loudnesses.
MARGIN_DB = loudness.MARGIN_DB
LOUDNESS_RANGE = (-20.0, -16.0)  # LUFS
MINUTE = 60 * RATE


# ---------------------------------------------------------------- the walk

class Expect:
    """An effect that must start between lo and hi seconds after its action."""

    def __init__(self, row, case, effect, lo=-0.1, hi=1.0):
        self.row, self.case, self.effect, self.lo, self.hi = row, case, effect, lo, hi


class Step:
    def __init__(self, key, hold, expect=(), mark=None, seconds=0.0):
        self.key, self.hold, self.expect, self.mark, self.seconds = key, hold, list(expect), mark, seconds


def walk(key, steps, *expect):
    """Holds a direction for `steps` steps and a little longer: the walk ends against its stop."""
    return Step(key, 0.2 * steps + 0.3, expect)


def step(key, *expect, mark=None):
    return Step(key, STEP_HOLD, expect, mark)


def press(key, *expect, mark=None):
    return Step(key, PRESS_HOLD, expect, mark)


def wait(seconds):
    return Step(None, 0.0, seconds=seconds)


MENU = "menu move / menu choose"


def menu_steps(sound_off):
    """From the title into floor 00. One Down and Space chooses ORIGINAL; a step lost or doubled
    would choose EASY or HARDMODE, which the walk does not mind."""
    steps = [wait(1.5)]
    if sound_off:
        for _ in range(3):
            steps += [step("Down", Expect(MENU, "selection moves, before the switch", "menu_move")), wait(0.15)]
        steps += [press("space", mark="switch"), wait(0.3), step("Up"), wait(0.15)]
    else:
        steps += [step("Down", Expect(MENU, "selection moves", "menu_move")), wait(0.2)]
    steps += [press("space", Expect(MENU, "a difficulty is chosen", "menu_choose")), wait(1.5)]
    return steps


def game_steps():
    """The walk through tests/sound/check_floors (see the maps in its room files)."""
    s = []
    # room00, from (11, 4) facing down
    s += [press("space", Expect("sword swing", "player's sword at empty air", "sword_swing")), wait(0.5)]
    s += [walk("Right", 1, Expect("locked", "against the locked door", "locked")), wait(0.4)]
    s += [walk("Left", 2, Expect("pickup", "key", "pickup_key", 0.0, 0.9),
               Expect("door unlocks", "locked door, as its key is collected", "door_unlocks", 0.0, 0.9)), wait(0.4)]
    s += [walk("Down", 3), walk("Left", 2, Expect("pickup", "speed-up", "pickup_item", 0.0, 0.9)), wait(0.4)]
    s += [walk("Up", 5, Expect("pickup", "bomb", "pickup_item", -0.1, 0.6),
               Expect("stone pushed", "movable stone", "stone_pushed", 0.3, 1.3)), wait(0.3)]
    # into the archer's row: it turns (after a pause, up to 800 ms) and spits
    s += [walk("Left", 4), Step("Down", 0.9, [Expect("spit", "archer 3 tiles away", "spit", 0.3, 2.0),
                                               Expect("hurt", "archer's spit", "hurt", 0.4, 2.6)]), wait(0.9)]
    s += [walk("Up", 4), wait(0.2)]
    s += [press("e", Expect("weapon swap", "player takes up the bow", "weapon_swap")), wait(0.2),
          press("space", Expect("bow shot", "player looses an arrow", "bow_shot", -0.1, 1.2),
                Expect("hit", "arrow on a shielder (5 lives)", "hit", 0.0, 1.5)),
          wait(0.4), press("e", Expect("weapon swap", "back to the sword", "weapon_swap")), wait(0.3)]
    s += [press("q", Expect("bomb laid", "player lays a bomb", "bomb_laid"),
                Expect("fuse", "bomb's last second", "fuse", 0.85, 1.5),
                Expect("explosion", "bomb blasts", "explosion", 1.85, 2.5),
                Expect("stone breaks", "cracked stone in the blast", "stone_breaks", 1.85, 2.5),
                Expect("hit", "blast on a shielder (5 lives)", "hit", 1.85, 2.5)),
          walk("Right", 7, Expect("pickup", "heart", "pickup_heart", 0.5, 1.7)), wait(0.6)]
    s += [walk("Down", 1), step("Right", Expect("door passed", "into the saber's room", "door_passed"))]
    # room01, in the left doorway facing right; the saber comes along row 4
    s += [press("space", Expect("sword swing", "player's sword", "sword_swing"),
                Expect("hit", "sword on the saber (3 lives)", "hit", 0.0, 3.3),
                Expect("enemy dies", "saber killed by the sword", "enemy_dies", 0.0, 3.5))]
    s += [wait(0.15), press("space")] * 10 + [wait(0.5)]
    s += [walk("Right", 7), walk("Up", 3), walk("Right", 4), walk("Down", 3)]
    s += [walk("Right", 1, Expect("locked", "against the boss door", "locked")), wait(0.4)]
    s += [walk("Left", 3), walk("Down", 1, Expect("pickup", "boss key", "pickup_key")), wait(0.4), walk("Up", 1)]
    # through the boss door, over the damage-up in room02 onto its stair
    s += [Step("Right", 1.8, [Expect("door unlocks", "boss door, passed with its key", "door_unlocks", 0.1, 1.0),
                              Expect("door passed", "through the boss door", "door_passed", 0.1, 1.0),
                              Expect("pickup", "damage-up", "pickup_item", 0.4, 1.5),
                              Expect("stairs", "player takes the stair", "stairs", 0.7, 2.0)]), wait(0.5)]
    # floor 01: two bombs on the way down, both laid on one tile
    s += [walk("Down", 3, Expect("pickup", "bomb (twice)", "pickup_item", -0.1, 0.8)), wait(0.3)]
    s += [press("q", Expect("hurt", "first blast on the player (8 lives)", "hurt", 1.85, 2.5)), wait(0.3)]
    s += [press("q", Expect("player dies", "second blast (4 lives left)", "player_dies", 1.85, 2.5)), wait(3.5)]
    return s


def sound_on_again_steps():
    """Back in the menu after the walk (the new menu reads SOUND OFF): the sound is switched on
    again; its click and the next move are heard only if the walk got here."""
    s = [wait(1.0)]
    for _ in range(3):
        s += [step("Down"), wait(0.15)]
    s += [press("space", Expect(MENU, "sound switched on again, after the walk", "menu_choose"), mark="switch on"),
          wait(0.3), step("Down", Expect(MENU, "selection moves, sound on again", "menu_move")), wait(1.0)]
    return s


# ---------------------------------------------------------------- staging

def silent_ogg(path):
    wav_path = path[:-4] + ".wav"
    with wave.open(wav_path, "wb") as wav:
        wav.setnchannels(1)
        wav.setsampwidth(2)
        wav.setframerate(RATE)
        wav.writeframes(bytes(2 * RATE))
    subprocess.run(["oggenc", "-Q", "-o", path, wav_path], check=True)
    os.remove(wav_path)


def stage(build, where, real_music, floors=FLOORS):
    """A copy of the program with the built data beside it and the check floors as its levels."""
    os.makedirs(where)
    shutil.copy2(os.path.join(build, "telmarch"), os.path.join(where, "telmarch"))
    res = os.path.join(where, "res")
    shutil.copytree(os.path.join(build, "res"), res, ignore=shutil.ignore_patterns("lvl"))
    shutil.copytree(floors, os.path.join(res, "lvl"))
    if not real_music:
        sound = os.path.join(res, "sound")
        for name in os.listdir(sound):
            if name.endswith(".ogg"):
                silent_ogg(os.path.join(sound, name))
    return where


# ---------------------------------------------------------------- playing

def play(game_dir, server, steps, raw_path, log_path, shots=None):
    """Runs the walk; returns the marks (frame offset of the output at each action).

    With shots, a screenshot of the window after every action that expects an effect."""
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw_path, "SDL_VIDEODRIVER": None}
    with open(log_path, "w") as log:
        proc = server.run([os.path.join(game_dir, "telmarch")], cwd=game_dir, env=env, limit=RUN_LIMIT,
                          stdout=log, stderr=subprocess.STDOUT)
    marks = []
    try:
        try:
            window = server.find_window(process=proc, timeout=15.0)
        except xgame.XError as e:
            raise RuntimeError("the game opened no window: %s (see %s)" % (e, log_path))
        window.focus()

        def position():
            try:
                return os.path.getsize(raw_path) // FRAME_BYTES
            except FileNotFoundError:
                return 0

        for step in steps:
            if proc.poll() is not None:
                raise RuntimeError("the game ended during the walk (see %s)" % log_path)
            if step.key is None:
                time.sleep(step.seconds)
                continue
            at = position()
            window.hold(step.key, step.hold)
            marks.append((step, at))
            time.sleep(REST)
            if shots and step.expect:
                server.screenshot(os.path.join(shots, "%03d_%s.png" % (len(marks), step.expect[0].effect)))
        if proc.poll() is None:
            window.key("Escape")
        proc.wait(timeout=10)
    finally:
        xgame.end(proc, timeout=15)
    return marks


# ---------------------------------------------------------------- hearing

def read_output(raw_path):
    data = np.fromfile(raw_path, dtype="<i2")
    data = data[: len(data) // CHANNELS * CHANNELS].reshape(-1, CHANNELS).astype(np.float64)
    return data


def decode(ogg, tmp):
    """An Ogg file's samples at the device rate, one column per channel, 16-bit scale."""
    wav_path = os.path.join(tmp, os.path.basename(ogg)[:-4] + ".wav")
    subprocess.run(["oggdec", "-Q", "-o", wav_path, ogg], check=True)
    with wave.open(wav_path) as wav:
        rate, channels = wav.getframerate(), wav.getnchannels()
        samples = np.frombuffer(wav.readframes(wav.getnframes()), dtype="<i2").astype(np.float64)
    os.remove(wav_path)
    samples = samples.reshape(-1, channels)
    if rate != RATE:  # the mixer converts to the device rate
        length = int(round(len(samples) * RATE / rate))
        at = np.arange(length) * rate / RATE
        samples = np.stack([np.interp(at, np.arange(len(samples)), c) for c in samples.T], axis=1)
    return samples


def load_templates(sfx_dir, tmp):
    """Every effect decoded as the mixer plays it: samples at the device rate, 16-bit scale."""
    templates = {}
    for name in sorted(os.listdir(sfx_dir)):
        if name.endswith(".ogg"):
            templates[name[:-4]] = decode(os.path.join(sfx_dir, name), tmp).mean(axis=1)
    return templates


def segments(signal, gap):
    """Stretches of the output that hold sound, split at silences longer than gap samples."""
    loud = np.flatnonzero(signal != 0)
    if len(loud) == 0:
        return []
    cuts = np.flatnonzero(np.diff(loud) > gap)
    starts = np.concatenate(([loud[0]], loud[cuts + 1]))
    ends = np.concatenate((loud[cuts], [loud[-1]])) + 1
    return list(zip(starts, ends))


def decompose(signal, templates):
    """Explains the output as a sum of effects: greedy matching, each found effect subtracted.

    Returns the effects found (name, start sample, gain) and the share of the
    output's energy that they leave unexplained.
    """
    events = []
    total = float(np.dot(signal, signal))
    left = 0.0
    longest = max(len(t) for t in templates.values())
    for begin, end in segments(signal, RATE // 4):
        lead = 2048  # an effect may begin with samples that round to 0
        lo = max(0, begin - lead)
        part = signal[lo:end].copy()
        size = 1 << int(np.ceil(np.log2(len(part) + longest)))
        spectra = {name: np.conj(np.fft.rfft(t, size)) for name, t in templates.items()}
        energy = {name: float(np.dot(t, t)) for name, t in templates.items()}
        start_energy = float(np.dot(part, part))
        for _ in range(200):
            residual = np.fft.rfft(part, size)
            best = None
            for name, spectrum in spectra.items():
                corr = np.fft.irfft(residual * spectrum, size)[: len(part)]
                gain = corr / energy[name]
                score = np.where((gain > 0.2) & (gain < 2.6), corr * gain, 0.0)
                at = int(np.argmax(score))
                if best is None or score[at] > best[0]:
                    best = (score[at], name, at, gain[at])
            score, name, at, gain = best
            if score < 1e-4 * start_energy or score <= 0:
                break
            t = templates[name]
            n = min(len(t), len(part) - at)
            part[at: at + n] -= gain * t[:n]
            events.append((name, lo + at, gain))
        left += float(np.dot(part, part))
    events.sort(key=lambda e: e[1])
    return events, (left / total if total > 0 else 0.0)


def db(value):
    return 20 * np.log10(max(value, 1e-9) / FULL_SCALE)


# ---------------------------------------------------------------- the runs

def mix_gain(events):
    """The gain at which the mixer plays effects: the typical gain of the effects found."""
    return float(np.median([ev[2] for ev in events])) if events else 1.0


def heard(events, effect, at, e, gain):
    """The first start of the effect in the expectation's window at the mix's gain."""
    for name, start, g in events:
        if name == effect and at + e.lo * RATE <= start <= at + e.hi * RATE and 0.8 * gain <= g <= 1.25 * gain:
            return start, g
    return None


def print_table(rows):
    print("\n| Effect | Moment | In the output |\n|---|---|---|")
    for e, result in rows:
        print("| %s | %s (`%s`) | %s |" % (e.row, e.case, e.effect, result))


def check_on(marks, output, templates):
    mono = output.mean(axis=1)
    events, unexplained = decompose(mono, templates)
    gain = mix_gain(events)
    rows = []
    ok = True
    for step_, at in marks:
        for e in step_.expect:
            found = heard(events, e.effect, at, e, gain)
            if found:
                rows.append((e, "heard %+d ms" % round((found[0] - at) * 1000 / RATE)))
            else:
                near = [ev for ev in events if at + e.lo * RATE <= ev[1] <= at + e.hi * RATE]
                rows.append((e, "NOT HEARD (action at %.2f s; in its window: %s)" % (
                    at / RATE, ", ".join("%s at %+d ms" % (ev[0], round((ev[1] - at) * 1000 / RATE)) for ev in near)
                    or "nothing")))
                ok = False
    print_table(rows)
    gains = [ev[2] for ev in events]
    print("\nOutput: %.1f s; %d effect starts found, played at gain %.3f (%.1f dB; all found between %.3f and "
          "%.3f); they leave %.4f%% of the output's energy unexplained; peak %.1f dBFS, %d samples at full scale."
          % (len(mono) / RATE, len(events), gain, 20 * np.log10(gain), min(gains, default=0), max(gains, default=0),
             100 * unexplained, db(np.max(np.abs(output))), int(np.sum(np.abs(output) >= FULL_SCALE))))
    on_buffer = sum(1 for ev in events if ev[1] % 512 == 0)
    print("Effect starts on a 512-sample mixer buffer boundary: %d of %d." % (on_buffer, len(events)))
    print("Every effect start found, in order (s, effect):")
    print("  " + ", ".join("%.2f %s" % (ev[1] / RATE, ev[0]) for ev in events))
    if unexplained > 0.01:
        print("FAIL: the effects found do not explain the output")
        ok = False
    return ok, gain


def check_exit(output, templates):
    """The stair out of the dungeon ends the game; its effect must still reach the device."""
    events, _ = decompose(output.mean(axis=1), templates)
    starts = [ev[1] for ev in events if ev[0] == "stairs"]
    if not starts:
        print("FAIL: the exit stair's effect was not heard at all")
        return False
    heard = (len(output) - starts[-1]) / RATE
    print("The exit stair's effect: %.2f s of it written before the program ended (at least %.1f s wanted)"
          % (heard, EXIT_HEARD))
    if heard < EXIT_HEARD:
        print("FAIL: the game ended over its last sound")
        return False
    return True


def check_off(marks, output, templates):
    switch = next(at for step_, at in marks if step_.mark == "switch")
    switch_on = next(at for step_, at in marks if step_.mark == "switch on")
    events, _ = decompose(output[:switch].mean(axis=1), templates)
    heard_before = [ev[0] for ev in events]
    silent = output[switch + RATE // 10: switch_on]  # the switch's own frame may still be in the mixer
    peak = int(np.max(np.abs(silent))) if len(silent) else 0
    events_silent, _ = decompose(silent.mean(axis=1), templates) if peak else ([], 0.0)
    after, _ = decompose(output[switch_on:].mean(axis=1), templates)
    heard_after = [ev[0] for ev in after]
    print("\nSound switched off at %.2f s; before it: %s." % (switch / RATE, ", ".join(heard_before) or "nothing"))
    print("From then through the whole walk: %.1f s of output, peak sample %d, %d effect starts found."
          % (len(silent) / RATE, peak, len(events_silent)))
    print("Sound switched on again in the menu the walk ends in, at %.2f s; after it: %s."
          % (switch_on / RATE, ", ".join(heard_after) or "nothing"))
    ok = True
    if heard_before.count("menu_move") != 3:
        print("FAIL: the three menu moves before the switch were not heard (is the audio running?)")
        ok = False
    if peak != 0:
        print("FAIL: sound while switched off: " + (", ".join(ev[0] for ev in events_silent) or "not an effect"))
        ok = False
    if heard_after != ["menu_choose", "menu_move"]:
        print("FAIL: the walk did not end in the menu with the sound on again")
        ok = False
    return ok


def music_headroom(output, marks, effects_only, tracks):
    """The music's gain in the mix, from the menu's first second; and the peaks that the 'on' run's
    effects reach over each music track at every half-second offset."""
    first = marks[0][1]
    loud = np.flatnonzero(np.abs(output[:first]).max(axis=1) > 0)
    if len(loud) == 0 or effects_only is None:
        return None
    begin = int(loud[0])
    length = min(first - begin, RATE)
    best = None
    for name, track in tracks.items():
        for lag in range(-1024, 1025, 1):
            a = output[max(begin + lag, 0): max(begin + lag, 0) + length]
            b = track[: len(a)]
            rho = float(np.sum(a * b)) / (np.sqrt(float(np.sum(a * a)) * float(np.sum(b * b))) + 1e-9)
            if best is None or rho > best[0]:
                best = (rho, name, float(np.sum(a * b)) / float(np.sum(b * b)))
    rho, menu_track, music_gain = best
    print("Music in the mix at gain %.3f (%.1f dB; the menu's %s, correlation %.3f)."
          % (music_gain, 20 * np.log10(music_gain), menu_track, rho))
    for name, track in tracks.items():
        peaks = []
        index = np.arange(len(effects_only))
        for offset in range(0, len(track), RATE // 2):
            peaks.append(np.max(np.abs(effects_only + music_gain * track[(index + offset) % len(track)])))
        print("  the 'on' run's effects over %s at every half-second offset (%d): peak %.1f dBFS at worst, "
              "%.1f dBFS median" % (name, len(peaks), db(max(peaks)), db(float(np.median(peaks)))))
    return music_gain


def check_music(marks, output, templates, gain):
    """Peak of the real mix; and each moment's effect found over the music by its samples."""
    mono = output.mean(axis=1)

    def gains(t, first, last):
        starts = [x for x in range(int(np.ceil(max(first, 0) / 512)) * 512, int(last) + 1, 512)
                  if x + len(t) <= len(mono)]
        return [(float(np.dot(mono[x: x + len(t)], t)) / float(np.dot(t, t)), x) for x in starts]

    bests = []  # (expectation, action's sample, (gain, start), music alone)
    for step_, at in marks:
        for e in step_.expect:
            t = templates[e.effect]
            best = max(gains(t, at + e.lo * RATE, at + e.hi * RATE), default=(0.0, at))
            # what the music alone gives this template: the spread of its gains over the 3 s before
            spread = [g for g, _ in gains(t, at - 3 * RATE, at + e.lo * RATE)]
            noise = 1.4826 * float(np.median(np.abs(np.array(spread) - np.median(spread)))) if spread else 0.0
            bests.append((e, at, best, noise))
    if gain is None:  # without the 'on' run: the gain most moments were found at
        gain = float(np.median([b[2][0] for b in bests]))
    rows = []
    found_all = True
    for e, at, (g, x), noise in bests:
        # about the effect's own gain (the music and sounds started with it pull the match either way;
        # after a late frame the game's catch-up updates may start it twice in one mixer buffer),
        # and well clear of the music alone
        if gain - max(0.4 * gain, 3 * noise) <= g <= 2.2 * gain and g > 4 * noise:
            rows.append((e, "heard over the music %+d ms (gain %.2f, music alone %.2f)"
                         % (round((x - at) * 1000 / RATE), g, noise)))
        else:
            rows.append((e, "NOT FOUND over the music (best gain %.2f, music alone %.2f)" % (g, noise)))
            found_all = False
    print_table(rows)
    peak = int(np.max(np.abs(output)))
    at_peak = int(np.argmax(np.max(np.abs(output), axis=1)))
    full = int(np.sum(np.abs(output) >= FULL_SCALE))
    rms = np.sqrt(np.mean(output ** 2))
    print("\nWith the real music: %.1f s of output, peak %d (%.1f dBFS) at %.2f s, %d samples at full scale; "
          "RMS of the whole mix %.1f dBFS." % (len(output) / RATE, peak, db(peak), at_peak / RATE, full, db(rms)))
    for at_, step_ in [(a, s_) for s_, a in marks if len(s_.expect) >= 2]:
        window = output[at_: at_ + 3 * RATE]
        if len(window):
            print("  %-40s peak %.1f dBFS in the 3 s after it" % (step_.expect[0].case, db(np.max(np.abs(window)))))
    if full:
        print("FAIL: the mix saturates")
    if not found_all:
        print("FAIL: not every moment's effect was found over the music")
    heard_ok = heard_over_music(output, marks, bests, templates)
    return full == 0 and found_all and heard_ok


def to_unit(x):
    """16-bit scale samples as the loudness measure takes them, full scale 1."""
    return np.atleast_2d(np.asarray(x, dtype=float).T).T / 32768.0


def heard_over_music(output, marks, bests, templates):
    """How loud the mix is, and how far each moment's effect stands over the music it met.

    The effects found are subtracted from the output; what is left is the music (and any sound
    no moment expects, which only makes the music seem louder). Each effect's loudest 100 ms
    is set against those same 100 ms of the music."""
    first = marks[0][1]
    minute = output[first: first + MINUTE]
    lufs = loudness.integrated(to_unit(minute), RATE)
    print("\nLoudness of the mix over %.0f s of play from the first key: %.1f LUFS integrated (goal %.0f to %.0f)."
          % (len(minute) / RATE, lufs, LOUDNESS_RANGE[0], LOUDNESS_RANGE[1]))
    music = output.copy()
    placed = {}
    for e, _, (g, x), _ in bests:
        placed[(e.effect, x)] = g
    for (effect, x), g in placed.items():
        t = templates[effect]
        n = min(len(t), len(music) - x)
        music[x: x + n] -= g * t[:n, None]
    w = int(loudness.BLOCK_SHORT * RATE)
    print("\n| Effect | Moment | Effect's loudest 100 ms | Music in those 100 ms | Margin |\n|---|---|---|---|---|")
    worst = None
    for e, _, (g, x), _ in bests:
        fx = loudness.k_weight(to_unit(np.repeat(g * templates[e.effect][:, None], 2, axis=1)), RATE)
        power = loudness.block_power(fx, RATE, loudness.BLOCK_SHORT, 1.0 / RATE)
        p = int(np.argmax(power))
        fx_lufs = float(loudness.power_to_lufs(power[p]))
        lo = max(0, x + p - RATE // 2)  # some music before the window, so the filters settle
        around = loudness.k_weight(to_unit(music[lo: x + p + w]), RATE)[x + p - lo:]
        music_lufs = float(loudness.power_to_lufs(np.sum(around ** 2) / w))
        margin = fx_lufs - music_lufs
        worst = margin if worst is None else min(worst, margin)
        print("| %s | %s | %.1f LUFS | %.1f LUFS | %+.1f dB |" % (e.row, e.case, fx_lufs, music_lufs, margin))
    ok = True
    if worst is not None:
        # Sounds that no moment expects (an enemy's own swings and blows) stay in what is taken for
        # the music, so a low figure here may be one effect over another: the pass or fail on the
        # margin is the one over the four tracks below, at the gains measured here.
        print("Worst margin of an effect over what else played: %+.1f dB (the music alone: see the four tracks)."
              % worst)
    if not LOUDNESS_RANGE[0] <= lufs <= LOUDNESS_RANGE[1]:
        print("FAIL: the mix's loudness is outside the goal")
        ok = False
    return ok


def track_change_step(output, marks, tracks, music_gain):
    """The first change of track, from the menu's music to the first room's: where the new
    track starts (the mixer buffer whose output matches its opening best) and the largest
    step between neighbouring samples there, against the music's own in the 2 s before."""
    chosen = next((at for step_, at in marks if any(e.effect == "menu_choose" for e in step_.expect)), None)
    if chosen is None or "levelsoundtrack" not in tracks:
        return True
    opening = music_gain * tracks["levelsoundtrack"][: RATE // 4]
    best = None
    for x in range(chosen // 512 * 512, min(chosen + 3 * RATE, len(output) - len(opening)), 512):
        a = output[x: x + len(opening)]
        rho = float(np.sum(a * opening)) / (np.sqrt(float(np.sum(a * a)) * float(np.sum(opening ** 2))) + 1e-9)
        if best is None or rho > best[0]:
            best = (rho, x)
    if best is None:
        return True
    rho, x = best
    steps = np.max(np.abs(np.diff(output, axis=0)), axis=1)
    at_change = float(np.max(steps[x - 64: x + 256]))
    before = float(np.max(steps[x - 2 * RATE: x - 512]))
    print("\nThe first room's track starts at %.2f s, %d ms after the choice (correlation %.2f): largest step "
          "between samples there %d, the music's own largest in the 2 s before %d."
          % (x / RATE, round((x - chosen) * 1000 / RATE), rho, at_change, before))
    if at_change > before:
        print("FAIL: the change of track clicks")
        return False
    return True


def margins_over_tracks(templates, effect_gain, music_gain, tracks):
    """Every effect, at the gain the game plays it, started at every 50 ms of every track at the
    music's gain in the game: its loudest 100 ms against the music's in those 100 ms."""
    print("\n| Effect | Worst margin over the four tracks | Median |\n|---|---|---|")
    ok = True
    unit_tracks = [loudness.LoopedEnergy(to_unit(music_gain * t), RATE) for t in tracks.values()]
    for name, t in sorted(templates.items()):
        fx = to_unit(np.repeat(effect_gain * t[:, None], 2, axis=1))
        margins = np.concatenate([loudness.effect_margins(fx, track, RATE)[0] for track in unit_tracks])
        worst = float(np.min(margins))
        print("| %s | %+.1f dB | %+.1f dB |" % (name, worst, float(np.median(margins))))
        if worst < MARGIN_DB:
            print("FAIL: %s falls under %.0f dB over the music" % (name, MARGIN_DB))
            ok = False
    return ok


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--display", default=os.environ.get("SFX_CHECK_DISPLAY"), help="the first free one unless given")
    parser.add_argument("--keep", help="keep the raw outputs and game logs in this directory")
    parser.add_argument("--runs", default="on,off,music,exit")
    parser.add_argument("--shots", help="screenshots of the 'on' run's moments into this directory")
    parser.add_argument("--retries", type=int, default=1,
                        help="plays a failed run again this often (a key lost on a busy machine spoils a walk)")
    args = parser.parse_args()
    runs = args.runs.split(",")
    if not os.path.exists(os.path.join(args.build, "telmarch")):
        print("No game at %s: build it first (make build)" % os.path.join(args.build, "telmarch"))
        return 2
    ok = True
    gain = None  # the mix's gain for effects, measured by the 'on' run
    with tempfile.TemporaryDirectory(prefix="sfx_check_") as tmp:
        out_dir = args.keep or tmp
        os.makedirs(out_dir, exist_ok=True)
        templates = load_templates(os.path.join(args.build, "res", "sound", "sfx"), tmp)
        sound = os.path.join(args.build, "res", "sound")
        tracks = {name[:-4]: decode(os.path.join(sound, name), tmp)
                  for name in sorted(os.listdir(sound)) if name.endswith(".ogg")} if "music" in runs else {}
        effects_only = None
        silent = stage(args.build, os.path.join(tmp, "silent"), real_music=False)
        loud = stage(args.build, os.path.join(tmp, "music"), real_music=True) if "music" in runs else None
        way_out = stage(args.build, os.path.join(tmp, "exit"), real_music=False, floors=EXIT_FLOOR) \
            if "exit" in runs else None
        server = xgame.XServer(args.display)
        server.start()
        try:
            for run in runs:
                for attempt in range(args.retries + 1):
                    if attempt:
                        print("\nRun '%s' failed; playing it again (%d of %d)" % (run, attempt, args.retries))
                    raw = os.path.join(out_dir, "sfx_%s.raw" % run)
                    log = os.path.join(out_dir, "sfx_%s.log" % run)
                    if run == "exit":
                        steps = menu_steps(False) + [walk("Right", 1)]
                    else:
                        steps = menu_steps(run == "off") + game_steps() + (sound_on_again_steps() if run == "off" else [])
                    shots = args.shots if run == "on" else None
                    if shots:
                        os.makedirs(shots, exist_ok=True)
                    game_dir = {"music": loud, "exit": way_out}.get(run, silent)
                    marks = play(game_dir, server, steps, raw, log, shots)
                    with open(os.path.join(out_dir, "sfx_%s.marks" % run), "w") as f:
                        f.write("".join("%d %s\n" % (at, step_.key) for step_, at in marks))
                    output = read_output(raw)
                    print("\n## Run '%s': %.1f s of audio written" % (run, len(output) / RATE))
                    if run == "on":
                        passed, gain = check_on(marks, output, templates)
                        effects_only = output
                    elif run == "off":
                        passed = check_off(marks, output, templates)
                    elif run == "exit":
                        passed = check_exit(output, templates)
                    else:
                        passed = check_music(marks, output, templates, gain)
                        music_gain = music_headroom(output, marks, effects_only, tracks)
                        if music_gain is not None:
                            passed &= margins_over_tracks(templates, gain, music_gain, tracks)
                            passed &= track_change_step(output, marks, tracks, music_gain)
                    sys.stdout.flush()
                    if passed:
                        break
                ok &= passed
        finally:
            server.close()
    print("\nRESULT (runs %s): %s" % (", ".join(runs), "passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
