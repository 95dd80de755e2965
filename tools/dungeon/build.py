#!/usr/bin/python3
"""Write every floor's room files, once the level tool has checked them.

    /usr/bin/python3 tools/dungeon/build.py                 # check, then write res/lvl/
    /usr/bin/python3 tools/dungeon/build.py --check         # check only
    /usr/bin/python3 tools/dungeon/build.py --out DIR       # write DIR/00, DIR/01, ... instead

The floors are written to a scratch folder first and checked there by the
level tool (telmarch-levels, built beside the game: `cmake --build build
--target telmarch_levels`, or name it with --levels-tool or TELMARCH_LEVELS):
its level checker, and its fairness rules along each floor's critical path.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
ROOT = os.path.join(SOURCE, "res", "lvl")
LEVELS_TOOL = os.environ.get("TELMARCH_LEVELS", os.path.join(SOURCE, "build", "telmarch-levels"))

from tools.dungeon import floor00, floor01, floor02, floor03  # noqa: E402

FLOORS = [floor00, floor01, floor02, floor03]


def rule_errors(tool, floors):
    """The level tool's errors on the floors as the scripts write them."""
    if not os.path.isfile(tool):
        raise SystemExit("no level tool at %s: build it (cmake --build build --target telmarch_levels) "
                         "or name it with --levels-tool" % tool)
    with tempfile.TemporaryDirectory() as tmp:
        lvl = os.path.join(tmp, "lvl")
        for f in floors:
            f.write(os.path.join(lvl, f.name))
        paths = [arg for f in floors if f.path for arg in ("--path", f.path_option())]
        errors = []
        for command in (["check"], ["fairness", "--enforce", "all"] + paths):
            run = subprocess.run([tool] + command + [lvl], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 text=True)
            errors += [line for line in run.stdout.splitlines() if line.startswith("ERROR")]
            if run.returncode != 0 and not errors:
                errors.append("%s %s failed: %s" % (os.path.basename(tool), command[0], run.stdout.strip()))
        return errors


def main(argv):
    parser = argparse.ArgumentParser(description="Write every floor's room files.")
    parser.add_argument("--check", action="store_true", help="check the floors only, write nothing")
    parser.add_argument("--out", default=ROOT, help="the level directory to write (default: res/lvl)")
    parser.add_argument("--levels-tool", default=LEVELS_TOOL,
                        help="the level tool, telmarch-levels (default: $TELMARCH_LEVELS or build/telmarch-levels)")
    args = parser.parse_args(argv)
    floors = [m.build(args.out) for m in FLOORS]
    errors = [e for f in floors for e in f.check()] + rule_errors(args.levels_tool, floors)
    for e in errors:
        print(e)
    for f in floors:
        print(f.table())
    if errors:
        print("%d error(s); nothing written" % len(errors))
        return 1
    if not args.check:
        for f in floors:
            f.write()
        print("written to", os.path.normpath(args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
