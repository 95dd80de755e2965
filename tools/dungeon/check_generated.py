#!/usr/bin/python3
"""Check that the committed room files are exactly what the design scripts write.

    /usr/bin/python3 tools/dungeon/check_generated.py [--levels DIR] [--levels-tool TOOL]

Runs build.py into a scratch folder and compares every room file, byte for
byte, with res/lvl/ (a room edited by hand, or a script changed without
rebuilding, fails here and shows the difference).
"""
import argparse
import difflib
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
LEVELS = os.path.normpath(os.path.join(HERE, "..", "..", "res", "lvl"))


def files_below(folder):
    out = set()
    for root, _, names in os.walk(folder):
        out |= {os.path.relpath(os.path.join(root, n), folder) for n in names}
    return out


def difference(made, committed):
    with open(made, encoding="utf-8", newline="") as a, open(committed, encoding="utf-8", newline="") as b:
        return list(difflib.unified_diff(b.readlines(), a.readlines(), "committed", "written", n=1))


def compare(made, committed):
    problems = []
    a, b = files_below(made), files_below(committed)
    problems += ["%s: written by the design scripts but not committed" % p for p in sorted(a - b)]
    problems += ["%s: committed but not written by the design scripts" % p for p in sorted(b - a)]
    for p in sorted(a & b):
        mine, theirs = os.path.join(made, p), os.path.join(committed, p)
        if not filecmp.cmp(mine, theirs, shallow=False):
            lines = difference(mine, theirs)
            problems.append("%s: differs from what the design scripts write\n%s"
                            % (p, "".join(lines).rstrip("\n") or "  (line ends or encoding)"))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description="Compare res/lvl with a fresh build of the floors.")
    parser.add_argument("--levels", default=LEVELS, help="the committed level directory (default: res/lvl)")
    parser.add_argument("--levels-tool", help="the level tool build.py checks with (telmarch-levels)")
    args = parser.parse_args(argv)
    tool = ["--levels-tool", args.levels_tool] if args.levels_tool else []
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "lvl")
        build = subprocess.run([sys.executable, os.path.join(HERE, "build.py"), "--out", out] + tool,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        if build.returncode != 0:
            print(build.stdout, end="", flush=True)
            print("FAIL the design scripts refuse to build the floors", flush=True)
            return 1
        problems = compare(out, args.levels)
    for p in problems:
        print("FAIL", p, flush=True)
    if problems:
        print("run tools/dungeon/build.py and commit the room files", flush=True)
        return 1
    print("every room file is what the design scripts write", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
