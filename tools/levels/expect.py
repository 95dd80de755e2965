#!/usr/bin/python3
"""Runs one level tool on a fixture floor and checks its verdict.

    expect.py STATUS TEXT TOOL [ARGS...]

Passes when TOOL (a script next to this one, run with ARGS) ends with exit
status STATUS and one of its output lines contains TEXT. The tool's output is
shown either way, so a failing test tells what the tool said instead."""

import os
import subprocess
import sys


def main(argv):
    if len(argv) < 3:
        print(__doc__, flush=True)
        return 2
    status, text, tool, args = int(argv[0]), argv[1], argv[2], argv[3:]
    here = os.path.dirname(os.path.abspath(__file__))
    run = subprocess.run([sys.executable, os.path.join(here, tool)] + args,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    print(run.stdout, end="", flush=True)
    found = any(text in line for line in run.stdout.splitlines())
    if run.returncode != status:
        print("expected exit status %d, got %d" % (status, run.returncode), flush=True)
    if not found:
        print("expected a line containing: %s" % text, flush=True)
    return 0 if run.returncode == status and found else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
