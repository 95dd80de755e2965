#!/usr/bin/python3
"""Keeps a floor's opening fair to a player who fights in the open: plays the
floor alone with `telmarch_playthrough --open-field` on a few seeds and fails
when the player takes its first heart with fewer than --min-lives lives, or
dies before it first enters --until (the room after the opening).

    /usr/bin/python3 tools/playthrough/open_field_check.py PLAYTHROUGH ROUTES
        [--floor 01] [--until room21] [--min-lives 4] [--seeds 5]
        [--difficulty original]

PLAYTHROUGH is the built telmarch_playthrough, ROUTES what
`telmarch-levels solve` prints. Exit status 1 names the seed and
what went wrong.
"""

import argparse
import re
import subprocess
import sys


def check_seed(args, seed):
    """What went wrong on this seed, or None."""
    out = subprocess.run([args.playthrough, args.routes, "--floor", args.floor, "--difficulty",
                          args.difficulty, "--seed", str(seed), "--open-field", "--verbose"],
                         capture_output=True, text=True).stdout
    entered = re.search(r"^frame \d+: %s/%s$" % (re.escape(args.floor), re.escape(args.until)), out, re.M)
    death = re.search(r"died in (\S+)", out)
    if not entered:
        return "died in %s before %s" % (death.group(1), args.until) if death else \
            "never reached %s: %s" % (args.until, out.strip().splitlines()[-1])
    first = re.search(r"hearts taken on floor %s: (\S+) with (\d+) lives" % re.escape(args.floor), out)
    if first and int(first.group(2)) < args.min_lives:
        return "took its first heart in %s with %s lives (at least %d wanted)" % (
            first.group(1), first.group(2), args.min_lives)
    return None


def main(argv):
    parser = argparse.ArgumentParser(description="A floor's opening, played in the open, stays fair.")
    parser.add_argument("playthrough", help="the built telmarch_playthrough")
    parser.add_argument("routes", help="what telmarch-levels solve prints")
    parser.add_argument("--floor", default="01")
    parser.add_argument("--until", default="room21", help="the room that ends the opening")
    parser.add_argument("--min-lives", type=int, default=4, help="lives at the first heart, at least")
    parser.add_argument("--seeds", type=int, default=5)
    parser.add_argument("--difficulty", default="original")
    args = parser.parse_args(argv)
    failures = []
    for seed in range(1, args.seeds + 1):
        wrong = check_seed(args, seed)
        if wrong:
            failures.append("seed %d: %s" % (seed, wrong))
    for line in failures:
        print(line)
    print("floor %s in the open, %d seeds: %s" % (
        args.floor, args.seeds, "%d failed" % len(failures) if failures else
        "every player reached %s and took its first heart with at least %d lives" % (args.until, args.min_lives)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
