#!/usr/bin/python3
"""How hard each floor is for the play-through's player: plays every floor
alone, from its own start, with many seeds on each difficulty, and prints
how often the player got through, how few lives it had at worst, and the
rooms where it died.

    /usr/bin/python3 tools/playthrough/survey.py PLAYTHROUGH ROUTES
        [--seeds N] [--difficulties easy,original,hard] [--floors 01,02]
        [--open-field]

PLAYTHROUGH is the built telmarch_playthrough, ROUTES what
`telmarch-levels solve` prints. The player is careful but no
expert (it waits for sabers with the sword ready, shoots archers in line,
and trades a life with most archers); read the figures as a comparison of
floors and rooms, not as a human's chances. "first heart" is the lives the
player had when it stepped on the floor's first heart (0 when it died before
any, its fewest when it met none), the fewest and the median over the seeds; --open-field surveys the
player that fights in the open instead of from doorways.
"""

import argparse
import collections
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
    args = parser.parse_args(argv)
    binary, routes, seeds = args.playthrough, args.routes, args.seeds
    difficulties = args.difficulties.split(",")
    floors = [l.split()[1] for l in open(routes) if l.startswith("floor ")]
    if args.floors:
        floors = [f for f in floors if f in args.floors.split(",")]
    extra = ["--open-field"] if args.open_field else []
    print("%-6s %-9s %9s %13s %13s %s" % ("floor", "level", "finished", "fewest lives", "first heart", "deaths"),
          flush=True)
    for floor in floors:
        for level in difficulties:
            finished, fewest, first_heart, deaths = 0, [], [], collections.Counter()
            for seed in range(1, seeds + 1):
                out = subprocess.run([binary, routes, "--floor", floor, "--difficulty", level,
                                      "--seed", str(seed)] + extra, capture_output=True, text=True).stdout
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


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
