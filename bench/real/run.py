#!/usr/bin/env python3
"""Whole-process benchmark: the game and the floor program in a real X window.

Both programs run under Xvfb with a probe preloaded that logs every present
(time, window size, process CPU time). For each program and run the script
measures start-up (exec to first present), CPU per frame and fps at
800x450, 1920x1080 and 3840x2160 while scripted input plays (the game enters
floor 00 and walks), the latency of each resize (request to the first present
at the new size), peak memory at 800x450 and the memory after a trip to 4K
and back. For the game alone it also measures, in a fresh start at 800x450
and at 1920x1080, the longest frame (time between two presents) from the
choice of a difficulty in the menu to the first room's first frames. Each resize is also split: its "own part" runs from the moment the
program took the size event from SDL to its first present at that size; what
comes before is the window system's. It prints min and median over the runs
and each ratio to the floor.

The walk (--walk REPLAY, also part of every full run with the golden run
tests/data/replays/lessons.rep): the game plays a recorded run back in its
window (menu, first room, doors, a stair to the next floor, the first
sword, bow and bomb fights), resized to 800x450, 1920x1080 and 3840x2160 as
it starts, and the script takes the longest time between two presents and
the most process CPU time between two presents from a second after the
resize to the end, and how many frames went over 20 ms (wall) and 16.7 ms
(CPU).

usage: run.py BUILD_DIR [RUNS] [GAME_BUILD_DIR] [--first-room] [--walk REPLAY]
(GAME_BUILD_DIR: another build of the game to measure against the same floor;
--first-room: only the longest frame from the choice to the first room;
--walk REPLAY: only the walk, played from REPLAY)
"""
import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import time


from tests.xgame import xgame

# BENCH_SIZES="800x450 1280x720" measures other sizes (make bench-web does).
SIZES = [tuple(int(n) for n in size.split("x"))
         for size in os.environ.get("BENCH_SIZES", "800x450 1920x1080 3840x2160").split()]
# Every transition among the three sizes once, ending where it began.
TRANSITIONS = [(800, 450), (1920, 1080), (3840, 2160), (800, 450), (3840, 2160), (1920, 1080), (800, 450)]
MEASURE_SECONDS = 2.0
# The choice's frames: the menu's 700 ms while the label flies out, the
# first room and its first frames.
FIRST_ROOM_SIZES = [(800, 450), (1920, 1080)]
FIRST_ROOM_SECONDS = 1.2
DISPLAY = os.environ.get("BENCH_DISPLAY", ":93")
REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SERVER = xgame.XServer(DISPLAY, "3840x2200x24")


def xdotool(*args):
    return SERVER.xdotool(*args)


class Probe:
    def __init__(self, path):
        self.path = path

    def lines(self, kind="P"):
        """The presents (kind P) or the window-size events the program took (kind S)."""
        try:
            with open(self.path) as f:
                rows = [line.split() for line in f if line.endswith("\n")]
        except FileNotFoundError:
            return []
        return [(int(t), int(w), int(h), int(c)) for t, w, h, c, k in rows if k == kind]

    def wait(self, predicate, timeout=20.0, kind="P"):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            for row in self.lines(kind):
                if predicate(row):
                    return row
            time.sleep(0.005)
        raise TimeoutError("no present matched")


def memory_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


@contextlib.contextmanager
def probed(name, command, workdir, probe_lib):
    """The program started with the present probe, until its first present:
    yields (process, probe, its window, the time it was started). On leaving,
    Escape ends it (or it is ended) and the probe's log goes."""
    log = f"/tmp/bench_real_{os.getpid()}_{name}.log"
    if os.path.exists(log):
        os.remove(log)
    start_ns = time.monotonic_ns()
    proc = SERVER.run(command, cwd=workdir, env={"LD_PRELOAD": probe_lib, "PRESENT_PROBE_LOG": log})
    probe = Probe(log)
    try:
        probe.wait(lambda r: True)
        window = SERVER.find_window(pid=proc.pid, process=proc, timeout=4.0).id
        xdotool("windowfocus", "--sync", window)
        yield proc, probe, window, start_ns
        xdotool("key", "--window", window, "Escape")
        proc.wait(timeout=10)
    finally:
        xgame.end(proc)
        if os.path.exists(log):
            os.remove(log)


def one_run(name, command, workdir, probe_lib, is_game):
    result = {}
    with probed(name, command, workdir, probe_lib) as (proc, probe, window, start_ns):
        result["start-up ms"] = (probe.lines()[0][0] - start_ns) / 1e6
        if is_game:
            # The idle menu first, then EASY: the menu needs its start-up frames.
            result["idle menu CPU ms/frame"] = measure(probe, 1.0)[0]
            xdotool("key", "--delay", "100", "space")
            time.sleep(1.5)
        size = (800, 450)
        for target in SIZES:
            if target != size:
                resize(window, probe, target)
                size = target
            walker = walk(is_game)
            cpu, fps = measure(probe, MEASURE_SECONDS)
            stop(walker)
            result[f"CPU ms/frame {target[0]}x{target[1]}"] = cpu
            result[f"fps {target[0]}x{target[1]}"] = fps
            if target == (800, 450):
                result["peak memory MB at 800x450"] = memory_kb(proc.pid, "VmHWM") / 1024
                result["_rss_800"] = memory_kb(proc.pid, "VmRSS") / 1024
        # Back to the start of the transition walk.
        resize(window, probe, (800, 450))
        time.sleep(0.5)
        for a, b in zip(TRANSITIONS, TRANSITIONS[1:]):
            ms, own_ms = resize(window, probe, b)
            result[f"resize ms {a[1]}p->{b[1]}p"] = ms
            result[f"  own part ms {a[1]}p->{b[1]}p"] = own_ms
            time.sleep(0.4)
            if b == (800, 450):
                result["memory MB at 800x450 after 4K"] = memory_kb(proc.pid, "VmRSS") / 1024
    return result


def first_room_run(command, workdir, probe_lib, size):
    """The longest frame, in ms, from the choice of EASY in the menu to the
    first room's first frames, in a fresh start at `size`: the longest time
    between two presents of which the later comes after the choice; and the
    most CPU time the process spent in one of those frames."""
    with probed("first_room", command, workdir, probe_lib) as (_, probe, window, _):
        if size != (800, 450):
            resize(window, probe, size)
        time.sleep(1.0)  # the menu's start-up frames, and the new size settled
        chosen = time.monotonic_ns()
        xdotool("key", "--delay", "100", "space")
        time.sleep(FIRST_ROOM_SECONDS + 0.3)
        rows = probe.lines()
        end = chosen + int(FIRST_ROOM_SECONDS * 1e9)
        pairs = [(a, b) for a, b in zip(rows, rows[1:]) if chosen < b[0] <= end]
        gaps = [(b[0] - a[0], b[0]) for a, b in pairs]
        # The process's CPU time in each frame: what a loaded machine stretches, the wall time, left out.
        most_cpu = max(b[3] - a[3] for a, b in pairs)
        if any((r[1], r[2]) != size for r in rows if r[0] > chosen):
            raise RuntimeError(f"a present after the choice was not at {size[0]}x{size[1]}")
        longest, at = max(gaps)
        slowest = ", ".join(f"{g / 1e6:.1f} ms at +{(t - chosen) / 1e6:.0f}" for g, t in sorted(gaps)[-3:][::-1])
        print(f"  {size[0]}x{size[1]}: {len(gaps)} frames after the choice; the slowest (ms after the choice "
              f"they ended): {slowest}", file=sys.stderr)
    return {f"longest frame ms choice->room {size[0]}x{size[1]}": longest / 1e6,
            f"  most CPU in a frame ms {size[0]}x{size[1]}": most_cpu / 1e6}


WALK_SIZES = [(800, 450), (1920, 1080), (3840, 2160)]
WALK_SETTLE_NS = 1_000_000_000


def walk_run(command, workdir, probe_lib, size, replay):
    """The longest frames of a recorded run played back in the window at
    `size`: wall time and process CPU time between two presents, from a
    second after the resize to the end of the run."""
    log = f"/tmp/bench_real_{os.getpid()}_walk.log"
    if os.path.exists(log):
        os.remove(log)
    proc = SERVER.run(command + ["--replay", os.path.abspath(replay)], cwd=workdir,
                      env={"LD_PRELOAD": probe_lib, "PRESENT_PROBE_LOG": log})
    probe = Probe(log)
    try:
        probe.wait(lambda r: True)
        start = probe.lines()[0][0]
        if size != (800, 450):
            window = SERVER.find_window(pid=proc.pid, process=proc, timeout=4.0).id
            resize(window, probe, size)
        since = probe.lines()[-1][0] + WALK_SETTLE_NS
        proc.wait(timeout=900)
        rows = probe.lines()
    finally:
        xgame.end(proc)
        if os.path.exists(log):
            os.remove(log)
    pairs = [(a, b) for a, b in zip(rows, rows[1:]) if a[0] >= since]
    if any((b[1], b[2]) != size for _, b in pairs):
        raise RuntimeError(f"a present of the walk was not at {size[0]}x{size[1]}")
    wall = [((b[0] - a[0]) / 1e6, (b[0] - start) / 1e9) for a, b in pairs]
    cpu = [((b[3] - a[3]) / 1e6, (b[0] - start) / 1e9) for a, b in pairs]
    name = f"{size[0]}x{size[1]}"
    worst = ", ".join(f"{ms:.1f} ms at {t:.1f} s" for ms, t in sorted(wall)[-3:][::-1])
    worst_cpu = ", ".join(f"{ms:.1f} ms at {t:.1f} s" for ms, t in sorted(cpu)[-3:][::-1])
    print(f"  walk {name}: {len(pairs)} frames; longest (wall) {worst}; most CPU {worst_cpu}", file=sys.stderr)
    return {f"walk longest frame ms {name}": max(wall)[0],
            f"  walk most CPU in a frame ms {name}": max(cpu)[0],
            f"  walk frames over 20 ms {name}": sum(1 for ms, _ in wall if ms > 20.0),
            f"  walk frames over 16.7 ms CPU {name}": sum(1 for ms, _ in cpu if ms > 16.7)}


def resize(window, probe, size):
    """Milliseconds from the request to the first present at the new size, and
    the program's own part of them: from the moment it took the size event."""
    sent = time.monotonic_ns()
    xdotool("windowsize", window, str(size[0]), str(size[1]))
    row = probe.wait(lambda r: r[0] > sent and (r[1], r[2]) == size)
    told = probe.wait(lambda r: r[0] > sent and (r[1], r[2]) == size, kind="S")
    return (row[0] - sent) / 1e6, (row[0] - told[0]) / 1e6


def measure(probe, seconds):
    time.sleep(0.3)  # let the first frames at a new size pass
    begin = probe.lines()[-1]
    time.sleep(seconds)
    rows = probe.lines()
    end = rows[-1]
    frames = sum(1 for r in rows if begin[0] < r[0] <= end[0])
    if frames == 0:
        return float("nan"), 0.0
    return (end[3] - begin[3]) / 1e6 / frames, frames / ((end[0] - begin[0]) / 1e9)


def walk(is_game):
    """Holds Right and Left in turn (the entrance hall's player walks to and fro)."""
    if not is_game:
        return None
    script = "while true; do xdotool keydown Right; sleep 0.6; xdotool keyup Right; " \
             "xdotool keydown Left; sleep 0.6; xdotool keyup Left; done"
    return subprocess.Popen(["sh", "-c", script], env=SERVER.env(), start_new_session=True)


def stop(walker):
    if walker is None:
        return
    os.killpg(walker.pid, 15)
    walker.wait()
    xdotool("keyup", "Right", "Left")


def main(argv):
    parser = argparse.ArgumentParser(description="Whole-process benchmark of the game and the floor program.")
    parser.add_argument("build", help="the build with telmarch_floor and libpresent_probe.so")
    parser.add_argument("runs", type=int, nargs="?", default=3)
    parser.add_argument("game_build", nargs="?", help="another build of the game to measure against the same floor")
    parser.add_argument("--first-room", action="store_true",
                        help="measure only the longest frame from the choice to the first room")
    parser.add_argument("--walk", metavar="REPLAY",
                        help="measure only the longest frames of the recorded run REPLAY played in the window")
    args = parser.parse_args(argv)
    build = os.path.abspath(args.build)
    runs = args.runs
    game_build = os.path.abspath(args.game_build) if args.game_build else build
    probe_lib = os.path.join(build, "libpresent_probe.so")
    programs = [
        ("game", [os.path.join(game_build, "telmarch")], True),
        ("floor", [os.path.join(build, "telmarch_floor"), os.path.join(build, "res/img/room/room_default.png")], False),
    ]
    with SERVER:
        results = {"game": [], "floor": []}
        for run in range(runs):
            for name, command, is_game in programs:
                only_some = args.first_room or args.walk
                if only_some and not is_game:
                    continue
                workdir = os.path.dirname(command[0])
                result = {} if only_some else one_run(name, command, workdir, probe_lib, is_game)
                if is_game and not args.walk:
                    for size in FIRST_ROOM_SIZES:
                        result.update(first_room_run(command, workdir, probe_lib, size))
                if is_game and not args.first_room:
                    replay = args.walk or os.path.join(REPO, "tests/data/replays/lessons.rep")
                    for size in WALK_SIZES:
                        result.update(walk_run(command, workdir, probe_lib, size, replay))
                if result:
                    results[name].append(result)
                print(f"run {run + 1}/{runs} {name} done", file=sys.stderr)
        report(results, runs)


def report(results, runs):
    load = os.getloadavg()
    print(f"Whole-process benchmark, {runs} runs, min / median; load average {load[0]:.1f} {load[1]:.1f}")
    print(f"{'measure':40} {'game min':>9} {'game med':>9} {'floor min':>9} {'floor med':>9} {'ratio':>6}")
    keys = [k for k in results["game"][0] if not k.startswith("_")]
    for key in keys:
        game = [r[key] for r in results["game"] if key in r]
        floor = [r[key] for r in results["floor"] if key in r]
        gmin, gmed = min(game), statistics.median(game)
        line = f"{key:40} {gmin:9.2f} {gmed:9.2f}"
        if key.startswith("longest frame") or key.startswith("  most CPU") or key.lstrip().startswith("walk"):
            line += f" {'':9} {'':9} {'':6} max {max(game):.2f}"
        elif floor:
            fmin, fmed = min(floor), statistics.median(floor)
            ratio = gmed / fmed if fmed else float("nan")
            if key.startswith("fps"):
                ratio = gmed / fmed if fmed else float("nan")
            line += f" {fmin:9.2f} {fmed:9.2f} {ratio:6.2f}"
        elif key == "idle menu CPU ms/frame":
            fmed = statistics.median(r["CPU ms/frame 800x450"] for r in results["floor"])
            line += f" {'':9} {fmed:9.2f} {gmed / fmed:6.2f}"
        print(line)


if __name__ == "__main__":
    main(sys.argv[1:])
