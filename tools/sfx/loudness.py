#!/usr/bin/python3
"""Loudness as a listener hears it, and how the effects stand over the music.

Loudness follows ITU-R BS.1770: the signal is K-weighted (a high shelf of
+4 dB above ~1.7 kHz, then a high pass at ~38 Hz, designed for the sample
rate at hand), the weighted mean square of every channel is summed, and
-0.691 + 10 log10 of the sum is the loudness in LUFS. The integrated
loudness averages 400 ms blocks (75 % overlap) that pass the absolute gate
(-70 LUFS) and the relative gate (10 LU under the mean of those).

As a tool it measures the mix the game plays: the music at its mixer volume,
every effect at its own, both read from the game's source so the figures
follow the code:

    loudness.py [--sound-dir res/sound] [--source src]

For every effect and every track it starts the effect at every 50 ms of the
track and compares the effect's loudest 100 ms with the music's loudness in
those same 100 ms; the worst case must be 6 dB or more. It also prints each
track's integrated loudness in the mix and its peak. Exit status 1 when an
effect falls short.

Only numpy is needed (Debian python3-numpy) and oggdec (vorbis-tools).
"""
import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile
import wave

import numpy as np

BLOCK_SHORT = 0.1    # seconds: the window in which an effect must stand over the music
MARGIN_DB = 6.0      # how far each effect must stand over the music
STEP = 0.05          # seconds between the effect starts tried over a track


def biquad_response(b, a, n, rate):
    """Complex response of a biquad at the rfft bins of an n-sample signal."""
    w = 2 * np.pi * np.fft.rfftfreq(n, 1.0 / rate) / rate
    z = np.exp(-1j * w)
    return (b[0] + b[1] * z + b[2] * z * z) / (a[0] + a[1] * z + a[2] * z * z)


def k_filters(rate):
    """The two K-weighting stages as (b, a) pairs, designed for `rate`."""
    gain, q, fc = 3.999843853973347, 0.7071752369554196, 1681.974450955533
    big_a = 10 ** (gain / 40.0)
    w0 = 2 * np.pi * fc / rate
    alpha = np.sin(w0) / (2 * q)
    cw, sa = np.cos(w0), np.sqrt(big_a)
    shelf = ([big_a * ((big_a + 1) + (big_a - 1) * cw + 2 * sa * alpha),
              -2 * big_a * ((big_a - 1) + (big_a + 1) * cw),
              big_a * ((big_a + 1) + (big_a - 1) * cw - 2 * sa * alpha)],
             [(big_a + 1) - (big_a - 1) * cw + 2 * sa * alpha,
              2 * ((big_a - 1) - (big_a + 1) * cw),
              (big_a + 1) - (big_a - 1) * cw - 2 * sa * alpha])
    q, fc = 0.5003270373238773, 38.13547087602444
    w0 = 2 * np.pi * fc / rate
    alpha = np.sin(w0) / (2 * q)
    cw = np.cos(w0)
    high_pass = ([(1 + cw) / 2, -(1 + cw), (1 + cw) / 2], [1 + alpha, -2 * cw, 1 - alpha])
    return [shelf, high_pass]


def k_weight(x, rate):
    """K-weighted copy of x (frames x channels), filtered in the frequency
    domain. The padding keeps the filters' ringing from wrapping round."""
    x = np.atleast_2d(x.T).T
    n = len(x) + rate // 2
    h = np.ones(n // 2 + 1, dtype=complex)
    for b, a in k_filters(rate):
        h *= biquad_response(b, a, n, rate)
    spectrum = np.fft.rfft(x, n=n, axis=0) * h[:, None]
    return np.fft.irfft(spectrum, n=n, axis=0)[:len(x)]


def power_to_lufs(p):
    return -0.691 + 10 * np.log10(np.maximum(p, 1e-20))


def block_power(weighted, rate, seconds, step):
    """Summed channel mean square of every block of `seconds`, every `step`."""
    e = np.concatenate([[0.0], np.cumsum(np.sum(weighted ** 2, axis=1))])
    w, s = int(round(seconds * rate)), max(1, int(round(step * rate)))
    starts = np.arange(0, max(1, len(weighted) - w + 1), s)
    ends = np.minimum(starts + w, len(weighted))
    return (e[ends] - e[starts]) / w


def integrated(x, rate):
    """Integrated loudness of x (frames x channels) in LUFS, gated."""
    p = block_power(k_weight(x, rate), rate, 0.4, 0.1)
    p = p[power_to_lufs(p) > -70.0]
    if len(p) == 0:
        return -70.0
    p = p[power_to_lufs(p) > power_to_lufs(np.mean(p)) - 10.0]
    return float(power_to_lufs(np.mean(p)))


def read_wav(path):
    with wave.open(path) as w:
        rate, channels = w.getframerate(), w.getnchannels()
        data = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return data.reshape(-1, channels).astype(float) / 32768.0, rate


def decode(path, tmp):
    out = os.path.join(tmp, os.path.basename(path) + ".wav")
    subprocess.run(["oggdec", "-Q", "-o", out, path], check=True)
    return read_wav(out)


def stereo(x):
    """What the mixer makes of a mono effect: the same samples on both sides."""
    return np.repeat(x, 2, axis=1) if x.shape[1] == 1 else x


class LoopedEnergy:
    """A looping track's K-weighted energy, summed from its start, so that
    the loudness of any 100 ms of it is one subtraction."""

    def __init__(self, track, rate):
        self.length = len(track)
        w = int(round(BLOCK_SHORT * rate))
        looped = k_weight(np.concatenate([track, track[:w]]), rate)
        self.cumulative = np.concatenate([[0.0], np.cumsum(np.sum(looped ** 2, axis=1))])


def effect_margins(effect, track, rate):
    """The effect's loudest 100 ms against the music in those 100 ms, for a
    start at every STEP of the looping track (samples or LoopedEnergy): a
    list of dB margins, and the effect's loudness."""
    if not isinstance(track, LoopedEnergy):
        track = LoopedEnergy(track, rate)
    fx = k_weight(effect, rate)
    fx_power = block_power(fx, rate, BLOCK_SHORT, 1.0 / rate)
    at = int(np.argmax(fx_power))
    fx_loud = power_to_lufs(fx_power[at])
    w = int(round(BLOCK_SHORT * rate))
    e = track.cumulative
    starts = (np.arange(0, track.length, int(STEP * rate)) + at) % track.length
    music = power_to_lufs((e[starts + w] - e[starts]) / w)
    return fx_loud - music, fx_loud


def mixer_volumes(source):
    """The music's and every effect's mixer volume (0-128) as the game sets
    them: media::MUSIC_VOLUME and the effects' table in the source."""
    text = open(os.path.join(source, "platform", "media.hpp")).read()
    music = int(re.search(r"MUSIC_VOLUME\s*=\s*(\d+)", text).group(1))
    effects = int(re.search(r"EFFECT_VOLUME\s*=\s*(\d+)", text).group(1))
    return music, effects


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    parser = argparse.ArgumentParser(description="Loudness of the game's mix.")
    parser.add_argument("--sound-dir", default=os.path.join(root, "res", "sound"))
    parser.add_argument("--source", default=os.path.join(root, "src"))
    parser.add_argument("--volumes", help="MUSIC,EFFECTS mixer volumes to try instead of the game's")
    args = parser.parse_args(argv[1:])
    if args.volumes:
        music_volume, effect_volume = (int(v) for v in args.volumes.split(","))
    else:
        music_volume, effect_volume = mixer_volumes(args.source)
    music_gain, effect_gain = music_volume / 128.0, effect_volume / 128.0
    print("music at %d/128 (%.1f dB), effects at %d/128 (%.1f dB)"
          % (music_volume, 20 * np.log10(music_gain), effect_volume, 20 * np.log10(effect_gain)))
    ok = True
    with tempfile.TemporaryDirectory() as tmp:
        tracks = {}
        for path in sorted(glob.glob(os.path.join(args.sound_dir, "*.ogg"))):
            x, rate = decode(path, tmp)
            tracks[os.path.basename(path)[:-4]] = x * music_gain
        energies = [LoopedEnergy(x, rate) for x in tracks.values()]
        print("| Track | Integrated | Loudest 100 ms | Peak |")
        print("|---|---|---|---|")
        for name, x in tracks.items():
            short = power_to_lufs(np.max(block_power(k_weight(x, rate), rate, BLOCK_SHORT, STEP)))
            print("| %s | %.1f LUFS | %.1f LUFS | %.1f dBFS |"
                  % (name, integrated(x, rate), short, 20 * np.log10(np.max(np.abs(x)))))
        print("| Effect | Loudest 100 ms | Peak | Worst margin over the music | Median margin |")
        print("|---|---|---|---|---|")
        for path in sorted(glob.glob(os.path.join(args.sound_dir, "sfx", "*.ogg"))):
            name = os.path.basename(path)[:-4]
            fx = stereo(decode(path, tmp)[0]) * effect_gain
            margins = []
            for track in energies:
                m, fx_loud = effect_margins(fx, track, rate)
                margins.append(m)
            margins = np.concatenate(margins)
            worst = float(np.min(margins))
            print("| %s | %.1f LUFS | %.1f dBFS | %+.1f dB | %+.1f dB |%s"
                  % (name, fx_loud, 20 * np.log10(np.max(np.abs(fx))), worst, float(np.median(margins)),
                     "" if worst >= MARGIN_DB else " SHORT"))
            ok = ok and worst >= MARGIN_DB
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
