#!/usr/bin/python3
"""Runs one level tool on a fixture floor and checks its verdict.

    expect.py STATUS TEXT TOOL [ARGS...]

Passes when TOOL (a script next to this one, run with ARGS) ends with exit
status STATUS and one of its output lines contains TEXT. The tool's output is
shown either way, so a failing test tells what the tool said instead."""

import argparse
import os
import subprocess
import sys


def main(argv):
    parser = argparse.ArgumentParser(description="Run a level tool and check its verdict.")
    parser.add_argument("status", type=int, help="the exit status the tool must end with")
    parser.add_argument("text", help="what one of its output lines must contain")
    parser.add_argument("tool", help="the tool, a script next to this one")
    parser.add_argument("args", nargs=argparse.REMAINDER, help="the tool's arguments")
    given = parser.parse_args(argv)
    status, text, tool, args = given.status, given.text, given.tool, given.args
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
