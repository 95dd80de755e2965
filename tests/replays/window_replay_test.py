#!/usr/bin/python3
"""A run played in the real window under Xvfb, keys sent by xdotool, and
recorded with --record, replays with --fast to the same last line; the same
recording with one input changed names the first frame that went otherwise
and exits with status 1; cut short, or garbled, it is refused in one line.

    /usr/bin/python3 tests/replays/window_replay_test.py GAME [--display :N]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

from tests.xgame import xgame

ENV = {"SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"}


def checks_written(path):
    """How many seconds of the run the recording has checked so far."""
    try:
        with open(path) as f:
            return sum(1 for line in f if line.startswith("#"))
    except FileNotFoundError:
        return 0


def play_on(path, seconds, proc):
    """Waits until the game has played `seconds` more of its own time, by the
    checks its recording writes each second: a loaded machine plays slower
    than the wall clock, and keys sent meanwhile would pile up in a frame."""
    wanted = checks_written(path) + seconds
    end = time.monotonic() + 60 * seconds
    while checks_written(path) < wanted and proc.poll() is None and time.monotonic() < end:
        time.sleep(0.05)


def record(game, display, path):
    """Plays a short run into `path`; the game's status and output."""
    with xgame.XServer(display, "1024x640x24") as server:
        proc = server.run([game, "--record", path], env=ENV, limit=240, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True)
        window = server.find_window("Vesperhold", process=proc, timeout=30)
        window.focus()
        play_on(path, 2, proc)
        window.hold("space", 0.05)
        play_on(path, 2, proc)
        for key in ("Right", "Up", "Down", "Left"):
            window.hold(key, 0.5)
            play_on(path, 1, proc)
        window.key("e", "space", "q")
        window.hold("Right", 0.5)
        play_on(path, 3, proc)  # the bomb goes off
        window.key("Escape")
        out, _ = proc.communicate(timeout=60)
        return proc.returncode, out


def replay(game, path):
    """--replay --fast without any display; status and output."""
    env = dict(os.environ, **ENV)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
        env.pop(name, None)
    done = subprocess.run(["timeout", "-k", "5", "120", game, "--replay", path, "--fast"], env=env,
                          capture_output=True, text=True)
    return done.returncode, done.stdout


class Checks:
    def __init__(self):
        self.failed = 0

    def check(self, ok, what):
        print(("ok: " if ok else "FAIL: ") + what, flush=True)
        self.failed += 0 if ok else 1


def frame_lines(lines):
    """The indexes of the frame lines, in order (a frame's line begins with its length)."""
    return [i for i, line in enumerate(lines) if line[:1].isdigit()]


def main(argv):
    parser = argparse.ArgumentParser()
    parser.add_argument("game")
    parser.add_argument("--display", help="the first free one unless given")
    args = parser.parse_args(argv)
    game = os.path.abspath(args.game)
    checks = Checks()
    with tempfile.TemporaryDirectory(prefix="telmarch_replay_") as tmp:
        recorded = os.path.join(tmp, "run.rep")
        status, out = record(game, args.display, recorded)
        last = out.strip().splitlines()[-1] if out.strip() else ""
        checks.check(status == 0 and last.startswith("Game time"), "the recorded run ends with '%s' (status %d)"
                     % (last, status))
        with open(recorded) as f:
            text = f.read()
        lines = text.splitlines(keepends=True)
        frames = frame_lines(lines)
        minutes = sum(int(lines[i].split()[0]) for i in frames) / 60000.0
        print("recording: %d bytes, %d frames, %.2f minutes: %.0f bytes a minute"
              % (len(text), len(frames), minutes, len(text) / max(minutes, 1e-9)), flush=True)

        started = time.monotonic()
        status, out = replay(game, recorded)
        wall = time.monotonic() - started
        checks.check(status == 0 and out.strip() == last, "the replay ends with the same line: '%s'" % out.strip())
        print("--fast: %.2f game minutes in %.2f s" % (minutes, wall), flush=True)

        # In the window at the recorded pace, until the viewer presses Escape.
        with xgame.XServer(args.display, "1024x640x24") as server:
            proc = server.run([game, "--replay", recorded], env=ENV, limit=60, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
            window = server.find_window("Vesperhold", process=proc, timeout=30)
            window.focus()
            time.sleep(3.0)
            still = proc.poll() is None
            window.key("Escape")
            out, _ = proc.communicate(timeout=30)
        checks.check(still and proc.returncode == 0 and out.strip().endswith("ended by the viewer"),
                     "played in the window at its pace, Escape stops it: '%s'" % out.strip())

        # One input changed: the first held arrow of play turned round.
        turned = {"hr": "hl", "hl": "hr", "hu": "hd", "hd": "hu"}
        changed_at = None
        for number, i in enumerate(frames, start=1):
            words = lines[i].split()
            held = [w for w in words if w in turned]
            if held and number > 60:
                lines[i] = " ".join(turned[w] if w == held[0] else w for w in words) + "\n"
                changed_at = number
                break
        checks.check(changed_at is not None, "a held arrow to turn round, at frame %s" % changed_at)
        changed = os.path.join(tmp, "changed.rep")
        with open(changed, "w") as f:
            f.writelines(lines)
        status, out = replay(game, changed)
        found = re.search(r"differs at frame (\d+) ", out)
        named = int(found.group(1)) if found else -1
        checks.check(status == 1 and len(out.strip().splitlines()) == 1 and found is not None,
                     "the changed replay exits 1 with one line: '%s'" % out.strip())
        # The game is checked every second: the frame named is the first check after the change.
        checks.check(changed_at is not None and changed_at <= named <= changed_at + 75,
                     "it names frame %d, the first checked after frame %s" % (named, changed_at))

        for what, damaged, says in (("cut short", text[:len(text) // 2], "cut short"),
                                    ("garbled", text.replace("\n", "\n@", 1), "line 2")):
            path = os.path.join(tmp, what.replace(" ", "_") + ".rep")
            with open(path, "w") as f:
                f.write(damaged)
            status, out = replay(game, path)
            checks.check(status == 1 and len(out.strip().splitlines()) == 1 and says in out,
                         "%s, it is refused in one line: '%s'" % (what, out.strip()))
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
