#!/usr/bin/python3
"""How hard each floor is for the play-through's player: plays every floor
alone, from its own start, with many seeds on each difficulty, and prints
how often the player got through, how few lives it had at worst, and the
rooms where it died.

    /usr/bin/python3 tools/playthrough/survey.py PLAYTHROUGH ROUTES
        [--seeds N] [--difficulties easy,original,hard]

PLAYTHROUGH is the built telmarch_playthrough, ROUTES what
`tools/levels/solver.py --moves` prints. The player is careful but no
expert (it waits for sabers with the sword ready, shoots archers in line,
and trades a life with most archers); read the figures as a comparison of
floors and rooms, not as a human's chances.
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
    parser.add_argument("routes", help="what tools/levels/solver.py --moves prints")
    parser.add_argument("--seeds", type=int, default=10)
    parser.add_argument("--difficulties", default="easy,original,hard")
    args = parser.parse_args(argv)
    binary, routes, seeds = args.playthrough, args.routes, args.seeds
    difficulties = args.difficulties.split(",")
    floors = [l.split()[1] for l in open(routes) if l.startswith("floor ")]
    print("%-6s %-9s %9s %13s %s" % ("floor", "level", "finished", "fewest lives", "deaths"), flush=True)
    for floor in floors:
        for level in difficulties:
            finished, fewest, deaths = 0, [], collections.Counter()
            for seed in range(1, seeds + 1):
                out = subprocess.run([binary, routes, "--floor", floor, "--difficulty", level,
                                      "--seed", str(seed)], capture_output=True, text=True).stdout
                m = re.search(r"fewest lives (\d+)", out)
                if "finished" in out and m:
                    finished += 1
                    fewest.append(int(m.group(1)))
                else:
                    d = re.search(r"died in (\S+)", out)
                    deaths[d.group(1) if d else "stuck: " + out.strip().splitlines()[-1]] += 1
            print("%-6s %-9s %5d/%-3d %13s %s" % (
                floor, level, finished, seeds,
                "%d (median %g)" % (min(fewest), statistics.median(fewest)) if fewest else "-",
                ", ".join("%s x%d" % kv for kv in deaths.most_common()) or "-"), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
