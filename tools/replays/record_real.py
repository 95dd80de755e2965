#!/usr/bin/python3
"""Records the short golden runs in the real game, in a window under Xvfb,
with keys sent by xdotool: the game's own input path, from SDL's events to
`telmarch --record`.

    /usr/bin/python3 tools/replays/record_real.py GAME ROUTES OUT_DIR
        [--display :73] [--runs lessons,death]

GAME is the built game (its res/ beside it), ROUTES what
`telmarch-levels solve` prints. The runs:

- lessons: floor 00 walked along the solver's route on the original
  difficulty, the archer shot from the doorway, down the stair to floor 01
  (the floor change), then Escape;
- death: the hard difficulty, through the first room into the sword
  lesson's, waiting in the doorway for the saber without a stroke until the
  player is lost and the menu is back, then Escape.

Each run is written to OUT_DIR/NAME.rep with the game's last line beside it
in OUT_DIR/NAME.line; a run that did not come to what it is for (no floor
01, no death) fails the script with status 1.
"""

import argparse
import os
import subprocess
import sys
import time

from tests.xgame import xgame
from tools.playthrough import real_game


def start(server, game, record, difficulty):
    """The game recording into `record`, its difficulty chosen."""
    proc = server.run([os.path.abspath(game), "--record", os.path.abspath(record)], limit=600,
                      env={"SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"},
                      stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    found = server.find_window("Vesperhold", process=proc, timeout=30)
    window = real_game.Window(server, found.id)
    time.sleep(0.5)
    window.locate()
    time.sleep(1.5)
    for _ in range(difficulty):
        window.hold("Down")
        time.sleep(0.4)
    window.hold("space", 0.05)
    time.sleep(1.6)
    return proc, window


def finish(proc, window):
    """Escape, and the game's last line."""
    window.hold("Escape", 0.05)
    out, _ = proc.communicate(timeout=30)
    lines = [line for line in out.splitlines() if line.startswith("Game time")]
    return lines[-1] if lines else out.strip().splitlines()[-1:] or ["(nothing)"]


def lessons(server, game, routes, shots, record):
    proc, window = start(server, game, record, 1)
    real_game.walk(window, routes, shots, only={"00"}, turret=True,
                   has_enemies=lambda floor, room: real_game.has_enemies(game, floor, room))
    time.sleep(1.0)
    line = finish(proc, window)
    return line, " and 2 floors reached" in line


def death(server, game, routes, shots, record):
    proc, window = start(server, game, record, 2)
    # Through the first room into the sword lesson's, where the player waits
    # in the doorway for the saber and never strikes.
    real_game.walk(window, [("00", routes[0][1][:1])], shots, only={"00"})
    time.sleep(70)
    line = finish(proc, window)
    return line, "(0 deaths)" not in line


RUNS = {"lessons": lessons, "death": death}


def main(argv):
    parser = argparse.ArgumentParser(description="Record the short golden runs in the real game under Xvfb.")
    parser.add_argument("game")
    parser.add_argument("routes")
    parser.add_argument("out_dir")
    parser.add_argument("--display", default=":73")
    parser.add_argument("--runs", default="lessons,death")
    args = parser.parse_args(argv)
    routes = real_game.read_routes(args.routes)
    shots = os.path.join(args.out_dir, "shots")
    os.makedirs(shots, exist_ok=True)
    failed = 0
    for name in args.runs.split(","):
        record = os.path.join(args.out_dir, name + ".rep")
        with xgame.XServer(args.display, "1024x640x24") as server:
            try:
                line, came = RUNS[name](server, args.game, routes, shots, record)
            except real_game.Lost as lost:
                line, came = "lost the route: %s" % lost, False
        print("%s: %s" % (name, line), flush=True)
        if came:
            with open(os.path.join(args.out_dir, name + ".line"), "w") as f:
                f.write(line + "\n")
        else:
            print("%s: the run did not come to what it is for" % name, flush=True)
            failed += 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
