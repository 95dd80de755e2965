#!/usr/bin/python3
"""How hard each floor is for the play-through's player: plays every floor
alone, from its own start, with many seeds on each difficulty, and prints
how often the player got through, how few lives it had at worst, and the
rooms where it died.

    /usr/bin/python3 tools/playthrough/survey.py PLAYTHROUGH ROUTES
        [--seeds N] [--difficulties easy,original,hard] [--floors 01,02]
        [--open-field] [--reaction MS] [--whole [--min-whole N]] [--jobs N] [--dungeon DIR]

PLAYTHROUGH is the built telmarch_playthrough, ROUTES what
`telmarch-levels solve` prints. The player is careful but no
expert (it waits for sabers with the sword ready, shoots archers in line,
and trades a life with most archers); read the figures as a comparison of
floors and rooms, not as a human's chances. "first heart" is the lives the
player had when it stepped on the floor's first heart (0 when it died before
any, its fewest when it met none), the fewest and the median over the seeds; --open-field surveys the
player that fights in the open instead of from doorways; --reaction MS the
player that strikes no sooner than MS after what it reacts to, as a person
does. --whole plays the whole dungeon from the menu instead, one try, and
counts the runs without a death and the rooms where the others ended;
with --min-whole N it fails (status 1) when fewer than N runs of a
difficulty end without a death.
--dungeon DIR plays the floors of DIR (ROUTES must be its own) instead of
the built ones, to hold a change of the rooms against the rooms before it.
"""

import argparse
import collections
import concurrent.futures
import re
import statistics
import subprocess
import sys


def main(argv):
    parser = argparse.ArgumentParser(description="How hard each floor is for the play-through's player.")
    parser.add_argument("playthrough", help="the built telmarch_playthrough")
    parser.add_argument("routes", help="what telmarch-levels solve prints")
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--difficulties", default="easy,original,hard")
    parser.add_argument("--floors", help="only these floors, by name (01,02)")
    parser.add_argument("--open-field", action="store_true", help="the player fights in the open")
    parser.add_argument("--reaction", type=int, default=0, help="the player's reaction time in ms")
    parser.add_argument("--whole", action="store_true", help="whole runs from the menu, one try each")
    parser.add_argument("--min-whole", type=int, default=0, help="with --whole: fail below this many")
    parser.add_argument("--jobs", type=int, default=1, help="runs at once")
    parser.add_argument("--dungeon", help="play this folder of floors instead of the built ones")
    args = parser.parse_args(argv)
    binary, routes, seeds = args.playthrough, args.routes, args.seeds
    difficulties = args.difficulties.split(",")
    floors = [l.split()[1] for l in open(routes) if l.startswith("floor ")]
    if args.floors:
        floors = [f for f in floors if f in args.floors.split(",")]
    extra = (["--open-field"] if args.open_field else []) + (
        ["--reaction", str(args.reaction)] if args.reaction else []) + (
        ["--dungeon", args.dungeon] if args.dungeon else [])
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs))

    def run(more, seed):
        return subprocess.run([binary, routes, "--seed", str(seed)] + more + extra,
                              capture_output=True, text=True).stdout

    if args.whole:
        return whole_runs(pool, run, difficulties, seeds, args.min_whole)
    print("%-6s %-9s %9s %13s %13s %s" % ("floor", "level", "finished", "fewest lives", "first heart", "deaths"),
          flush=True)
    for floor in floors:
        for level in difficulties:
            finished, fewest, first_heart, deaths = 0, [], [], collections.Counter()
            outs = pool.map(lambda seed: run(["--floor", floor, "--difficulty", level], seed), range(1, seeds + 1))
            for out in outs:
                h = re.search(r"hearts taken on floor \S+: \S+ with (\d+) lives", out)
                m = re.search(r"fewest lives (\d+)", out)
                if h or m or "died" in out:
                    # No heart on the way: the fewest lives of the whole floor stand for it.
                    first_heart.append(int(h.group(1)) if h else int(m.group(1)) if m else 0)
                if "finished" in out and m:
                    finished += 1
                    fewest.append(int(m.group(1)))
                else:
                    d = re.search(r"died in (\S+)", out)
                    deaths[d.group(1) if d else "stuck: " + out.strip().splitlines()[-1]] += 1
            print("%-6s %-9s %5d/%-3d %13s %13s %s" % (
                floor, level, finished, seeds,
                "%d (median %g)" % (min(fewest), statistics.median(fewest)) if fewest else "-",
                "%d (median %g)" % (min(first_heart), statistics.median(first_heart)) if first_heart else "-",
                ", ".join("%s x%d" % kv for kv in deaths.most_common()) or "-"), flush=True)
    return 0


def whole_runs(pool, run, difficulties, seeds, min_whole=0):
    print("%-9s %9s %s" % ("level", "no death", "where the runs ended"), flush=True)
    failed = False
    for level in difficulties:
        outs = list(pool.map(lambda seed: run(["--difficulty", level], seed), range(1, seeds + 1)))
        whole = sum(1 for out in outs if "Dungeon finished" in out)
        ended = collections.Counter()
        for out in outs:
            if "Dungeon finished" in out:
                continue
            d = re.search(r"died in (\S+)", out)
            ended[d.group(1) if d else "stuck: " + out.strip().splitlines()[-1]] += 1
        print("%-9s %5d/%-3d %s" % (level, whole, seeds,
                                    ", ".join("%s x%d" % kv for kv in sorted(ended.items())) or "-"), flush=True)
        if whole < min_whole:
            print("%s: %d whole runs without a death, at least %d wanted" % (level, whole, min_whole), flush=True)
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
