#!/usr/bin/python3
"""The Windows build's headless programs under Wine, held to the native build.

    playthrough.py WINDOWS_BUILD NATIVE_BUILD [--wineprefix DIR] [--no-unit-tests]

WINDOWS_BUILD is a MinGW build with the tests (telmarch_playthrough.exe,
telmarch_tests.exe and telmarch_draw_table.exe, res/ beside them),
NATIVE_BUILD a Linux build with telmarch_playthrough. Runs, without a display
(the programs choose SDL's offscreen and dummy drivers themselves):

  - telmarch_draw_table.exe, whose draws must be tests/data/draw_table.txt;
  - the play-through along the level solver's routes over the built floors
    (as ctest levels.play does): from the menu to the exit stair, and every
    figure line the same as the native play-through's; both record the run
    (--record), and the two files must be the same byte for byte (every
    frame's input and the game's state checked every second), and the golden
    run of the dungeon, tests/data/replays/dungeon.rep;
  - telmarch.exe --replay --fast over every golden run of tests/data/replays:
    each plays back to the state it was recorded to end in, with the last
    line kept beside it;
  - telmarch_tests.exe, the unit tests.

Wine's prefix is made on the first run (WINDOWS_BUILD/wineprefix unless
--wineprefix) and kept. Prints one line per check and "N passed, N failed";
exit status 1 when any failed.
"""

import argparse
import difflib
import os
import re
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
from tests.xgame.checks import Checks

DRAW_TABLE = os.path.join(SOURCE, "tests", "data", "draw_table.txt")
GOLDEN_RUN = os.path.join(SOURCE, "tests", "data", "replays", "dungeon.rep")
RECORDING = "playthrough.rep"
PLAY_ARGS = ["playthrough_routes.txt", "--tries", "3"]
# The wall-clock time at the end of the last line is the machine's, not the game's.
WALL_TIME = re.compile(r" in [0-9.e+-]+ s$")


class Wine:
    """Wine without a display, in a prefix of its own."""

    def __init__(self, prefix):
        self.env = dict(os.environ, WINEPREFIX=os.path.abspath(prefix), WINEDEBUG="-all",
                        # No offer to install Wine's .NET and browser engines.
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("DISPLAY", None)

    def start(self):
        started = time.time()
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=600)
        print("Wine ready in %.1f s" % (time.time() - started), flush=True)

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)

    def run(self, cwd, exe, *args, timeout=900):
        """(standard output with Unix line ends, exit status, seconds taken)."""
        started = time.time()
        try:
            done = subprocess.run(["wine", exe] + list(args), env=self.env, cwd=cwd, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
            output, status = done.stdout, done.returncode
        except subprocess.TimeoutExpired as expired:
            output, status = expired.stdout or b"", "timed out after %d s" % timeout
        return output.decode("utf-8", "replace").replace("\r\n", "\n"), status, time.time() - started


def report(checks, what, ok, detail):
    """One check, with its detail shown only when it fails."""
    checks.check(what, ok, "" if ok else detail)


def figures(output):
    """The lines a play-through prints about the game: its floors, hearts,
    deaths and the finish, without the machine's wall-clock time."""
    keep = ("floor ", "hearts taken", "Death ", "Dungeon finished", "Stopped", "The last stair")
    return [WALL_TIME.sub("", line) for line in output.splitlines() if line.startswith(keep)]


def native_play(native):
    done = subprocess.run([os.path.join(native, "telmarch_playthrough")] + PLAY_ARGS + ["--record", RECORDING],
                          cwd=native,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=900)
    return done.stdout, done.returncode


def check_draws(checks, wine, build):
    output, status, seconds = wine.run(build, "telmarch_draw_table.exe")
    with open(DRAW_TABLE) as f:
        expected = f.read()
    differ = list(difflib.unified_diff(expected.splitlines(), output.splitlines(), "draw_table.txt", "Wine",
                                       lineterm="", n=1))
    report(checks, "the Windows build draws the table's numbers from each seed (%.1f s)" % seconds,
           status == 0 and not differ, "status %s\n%s" % (status, "\n".join(differ[:20])))


def check_playthrough(checks, wine, build, native):
    # the routes of the native build's level tool, the same for both builds
    for folder in (build, native):
        with open(os.path.join(folder, PLAY_ARGS[0]), "w") as routes:
            subprocess.run([os.path.join(native, "telmarch-levels"), "solve", os.path.join(folder, "res", "lvl")],
                           stdout=routes, check=True)
    native_output, native_status = native_play(native)
    output, status, seconds = wine.run(build, "telmarch_playthrough.exe", *PLAY_ARGS, "--record", RECORDING)
    print(output, end="", flush=True)
    finished = [line for line in output.splitlines() if line.startswith("Dungeon finished")]
    report(checks, "the play-through under Wine reaches the exit stair (%.1f s)" % seconds,
           status == 0 and len(finished) == 1, "status %s" % status)
    ours, theirs = figures(output), figures(native_output)
    differ = list(difflib.unified_diff(theirs, ours, "native", "Wine", lineterm="", n=0))
    report(checks, "its figures are the native play-through's, line for line (%d lines)" % len(theirs),
           native_status == 0 and bool(theirs) and not differ,
           "native status %s\n%s" % (native_status, "\n".join(differ[:20])))
    recorded = {}
    for name, folder in (("Wine", build), ("native", native), ("golden", None)):
        path = GOLDEN_RUN if folder is None else os.path.join(folder, RECORDING)
        recorded[name] = b""
        if os.path.exists(path):
            with open(path, "rb") as f:
                recorded[name] = f.read()
    report(checks, "it records the native run, each second's state alike (%d bytes)" % len(recorded["Wine"]),
           bool(recorded["Wine"]) and recorded["Wine"] == recorded["native"], "the files differ")
    report(checks, "and that is the golden run of tests/data/replays", recorded["Wine"] == recorded["golden"],
           "make replays records it again")


def check_replays(checks, wine, build):
    folder = os.path.dirname(GOLDEN_RUN)
    for name in sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".rep")):
        # Wine sees the machine's root as drive Z:.
        path = "Z:" + os.path.join(folder, name + ".rep").replace("/", "\\")
        output, status, seconds = wine.run(build, "telmarch.exe", "--replay", path, "--fast", timeout=300)
        line = output.strip()
        kept = os.path.join(folder, name + ".line")
        want = None
        if os.path.exists(kept):
            with open(kept) as f:
                want = f.read().strip()
        report(checks, "the Windows game replays the golden run %s to its end (%.1f s)" % (name, seconds),
               status == 0 and line.startswith("Game time") and want in (None, line),
               "status %s: %s (recorded: %s)" % (status, line, want))


def check_unit_tests(checks, wine, build):
    output, status, seconds = wine.run(build, "telmarch_tests.exe", "--gtest_brief=1")
    failed = [line for line in output.splitlines() if line.startswith("[  FAILED  ]")]
    counted = {kind: int(n) for kind, n in re.findall(r"^\[  (PASSED|SKIPPED) +\] (\d+) test", output, re.M)}
    report(checks, "the unit tests pass under Wine (%d passed, %d skipped, %.1f s)"
           % (counted.get("PASSED", 0), counted.get("SKIPPED", 0), seconds),
           status == 0 and not failed, "status %s\n%s" % (status, "\n".join(failed[:30] or output.splitlines()[-20:])))


def main():
    parser = argparse.ArgumentParser(description="The Windows build's headless programs under Wine.")
    parser.add_argument("build", help="the MinGW build with the tests")
    parser.add_argument("native", help="a Linux build with telmarch_playthrough")
    parser.add_argument("--wineprefix", help="Wine's prefix (default BUILD/wineprefix)")
    parser.add_argument("--no-unit-tests", action="store_true", help="leave out telmarch_tests.exe")
    args = parser.parse_args()
    build, native = os.path.abspath(args.build), os.path.abspath(args.native)
    wine = Wine(args.wineprefix or os.path.join(build, "wineprefix"))
    checks = Checks()
    wine.start()
    try:
        check_draws(checks, wine, build)
        check_playthrough(checks, wine, build, native)
        check_replays(checks, wine, build)
        if not args.no_unit_tests:
            check_unit_tests(checks, wine, build)
    finally:
        wine.stop()
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
