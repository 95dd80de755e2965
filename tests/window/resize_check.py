"""Drags and bursts of resizes against the real game's window under Xvfb,
with openbox and without a window manager: after each, the window must come
to rest at the 16:9 fit of the size the user left it at.

    resize_check.py GAME [--display :N] [--drags 40] [--bursts 240]
                         [--manager both|openbox|none]

A drag is Alt + right button held on the window (openbox's resize) and moved
in 12 steps 10 ms apart; a burst is five sizes set 5-25 ms apart. Last, F11
twice in quick succession must leave the window as it was, and F11 work after. Prints one
line per kind and window manager with how many ended off their fit, and ends
with status 1 if any did.
"""

import argparse
import os
import random
import sys
import time

from tests.xgame.xgame import XServer, end

SCREEN = (1920, 1200)
# The game's smallest picture: 16-pixel tiles, 9 rows.
MIN_HEIGHT = 16 * 9


def fit(size):
    """The game's 16:9 fit of a window size (RenderContext::snap_to_16_9)."""
    w, h = size
    by_width = (w, int(w * 9.0 / 16.0))
    by_height = (int(h * 16.0 / 9.0), h)
    snapped = by_height if by_width[0] > by_height[0] else by_width
    if snapped[1] < MIN_HEIGHT:
        snapped = (int(MIN_HEIGHT * 16.0 / 9.0), MIN_HEIGHT)
    return snapped


def is_16_9(size):
    """Whether a size is one the game snaps to: a fit of itself or of a size a
    pixel larger either way (the fit of a fit may lose a pixel)."""
    w, h = size
    return any(fit((w + dw, h + dh)) == size for dw in (0, 1) for dh in (0, 1))


def settle(window, quiet=0.6, limit=4.0, good=None):
    """The window's size once it has not changed for `quiet` seconds. With
    `good`, a quiet size that is not good is watched on until `limit`: a game
    slowed by a loaded machine takes its still frames later, and its fit
    may still come."""
    last, since = None, time.monotonic()
    end_at = time.monotonic() + limit
    while time.monotonic() < end_at:
        box = window.box()
        size = (box[2] - box[0], box[3] - box[1])
        if size != last:
            last, since = size, time.monotonic()
        elif time.monotonic() - since >= quiet and (good is None or good(size)):
            break
        time.sleep(0.03)
    return last


def drag(x, window, rng):
    """Alt + right button on the window, moved in 12 steps 10 ms apart."""
    left, top, right, bottom = window.box()
    # Openbox resizes from the corner nearest the pointer: take the lower right.
    start = (right - (right - left) // 5, bottom - (bottom - top) // 5)
    dx, dy = rng.randint(-300, 300), rng.randint(-250, 250)
    args = ["mousemove", str(start[0]), str(start[1]), "keydown", "alt", "mousedown", "3"]
    for step in range(1, 13):
        args += ["sleep", "0.01", "mousemove", str(start[0] + dx * step // 12), str(start[1] + dy * step // 12)]
    args += ["mouseup", "3", "keyup", "alt"]
    x.xdotool(*args)


def burst(x, window, rng):
    """Five sizes set 5-25 ms apart; the last is the user's."""
    sizes = [(rng.randint(500, 1700), rng.randint(300, 1000)) for _ in range(5)]
    args = []
    for w, h in sizes:
        args += ["windowsize", window.id, str(w), str(h), "sleep", "%.3f" % (rng.randint(5, 25) / 1000)]
    x.xdotool(*args)
    return sizes[-1]


def run(game, display, manager, drags, bursts, rng):
    failures = []
    with XServer(display, "%dx%dx24" % SCREEN, window_manager=manager) as x:
        proc = x.run([os.path.abspath(game)], cwd=os.path.dirname(os.path.abspath(game)), env={"SDL_AUDIODRIVER": "dummy"})
        try:
            window = x.find_window("Telmarch", process=proc)
            settle(window)
            kind = "openbox" if manager else "no window manager"
            off = 0
            for n in range(drags):
                drag(x, window, rng)
                size = settle(window, good=is_16_9)
                if not is_16_9(size):
                    off += 1
                    failures.append("drag %d under %s ended at %dx%d" % (n, kind, *size))
            if drags:
                print("%d of %d drags under %s ended off 16:9" % (off, drags, kind), flush=True)
            off = 0
            for n in range(bursts):
                last = burst(x, window, rng)
                size = settle(window, quiet=0.35, good=lambda size, last=last: size == fit(last))
                if size != fit(last):
                    off += 1
                    failures.append("burst %d under %s ended at %dx%d, not at the fit %dx%d of %dx%d" %
                                    (n, kind, *size, *fit(last), *last))
            if bursts:
                print("%d of %d bursts under %s ended off the fit of the last size" % (off, bursts, kind),
                      flush=True)
            # Fullscreen on and off again quickly (F11 twice): the window
            # comes back to the size it had, and F11 still works after.
            before = settle(window)
            for delay in (5, 30, 80):
                window.focus()
                x.xdotool("key", "--delay", str(delay), "F11", "F11")
                size = settle(window)
                if size != before:
                    failures.append("F11 twice %d ms apart under %s left the window at %dx%d, not %dx%d" %
                                    (delay, kind, *size, *before))
            window.focus()
            x.xdotool("key", "F11")
            full = settle(window)
            window.focus()
            x.xdotool("key", "F11")
            size = settle(window)
            # Without a window manager nobody makes the window screen-sized.
            if size != before or (manager and full == before):
                failures.append("F11 after quick presses under %s went to %dx%d and back to %dx%d" %
                                (kind, *full, *size))
            if proc.poll() is not None:
                failures.append("the game ended with status %d" % proc.returncode)
        finally:
            end(proc)
    return failures


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game")
    parser.add_argument("--display", default=os.environ.get("RESIZE_DISPLAY"), help="the first free one unless given")
    parser.add_argument("--drags", type=int, default=40)
    parser.add_argument("--bursts", type=int, default=240)
    parser.add_argument("--manager", choices=["both", "openbox", "none"], default="both")
    parser.add_argument("--seed", type=int, default=20270103)
    args = parser.parse_args(argv)
    rng = random.Random(args.seed)
    failures = []
    if args.manager in ("both", "openbox"):
        failures += run(args.game, args.display, True, args.drags, args.bursts, rng)
    if args.manager in ("both", "none"):
        # Without a window manager nothing can drag an edge: bursts only.
        failures += run(args.game, args.display, False, 0, args.bursts, rng)
    for line in failures[:20]:
        print("FAIL " + line)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
