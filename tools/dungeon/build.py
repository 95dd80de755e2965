#!/usr/bin/python3
"""Write every floor's room files and check the fairness rules.

    /usr/bin/python3 tools/dungeon/build.py                 # check, then write res/lvl/
    /usr/bin/python3 tools/dungeon/build.py --check         # check only
    /usr/bin/python3 tools/dungeon/build.py --out DIR       # write DIR/00, DIR/01, ... instead
Then run tools/levels/check_levels.py on the result.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", "res", "lvl"))

import floor00  # noqa: E402
import floor01  # noqa: E402
import floor02  # noqa: E402
import floor03  # noqa: E402

FLOORS = [floor00, floor01, floor02, floor03]


def main(argv):
    parser = argparse.ArgumentParser(description="Write every floor's room files.")
    parser.add_argument("--check", action="store_true", help="check the fairness rules only, write nothing")
    parser.add_argument("--out", default=ROOT, help="the level directory to write (default: res/lvl)")
    args = parser.parse_args(argv)
    floors = [m.build(args.out) for m in FLOORS]
    bad = 0
    for f in floors:
        for e in f.check():
            print(e)
            bad += 1
        print(f.table())
    if bad:
        print("%d error(s); nothing written" % bad)
        return 1
    if not args.check:
        for f in floors:
            f.write()
        print("written to", os.path.normpath(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
