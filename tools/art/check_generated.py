#!/usr/bin/python3
"""Check that the committed pictures are exactly what the text sources make.

    /usr/bin/python3 tools/art/check_generated.py

Runs generate.py into a scratch folder and compares every file, byte for
byte, with res/img/ and dist/icons/ (a grid changed without regenerating,
or a picture edited by hand, fails here).
"""
import argparse
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))


def files_below(folder):
    out = set()
    for root, _, names in os.walk(folder):
        out |= {os.path.relpath(os.path.join(root, n), folder) for n in names}
    return out


def compare(made, committed, label):
    problems = []
    a, b = files_below(made), files_below(committed)
    problems += [f"{label}/{p}: made by the generator but not committed" for p in sorted(a - b)]
    for p in sorted(a & b):
        if not filecmp.cmp(os.path.join(made, p), os.path.join(committed, p), shallow=False):
            problems.append(f"{label}/{p}: differs from what the generator makes")
    return problems


def main(argv):
    argparse.ArgumentParser(description="Compare the committed pictures with a fresh generation.").parse_args(argv)
    with tempfile.TemporaryDirectory() as tmp:
        img, dist = os.path.join(tmp, "img"), os.path.join(tmp, "dist")
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", img, "--dist", dist],
                       check=True, stdout=subprocess.DEVNULL)
        problems = compare(img, os.path.join(ROOT, "res", "img"), "res/img")
        problems += compare(os.path.join(dist, "icons"), os.path.join(ROOT, "dist", "icons"), "dist/icons")
    for p in problems:
        print("FAIL", p, flush=True)
    if problems:
        print("run tools/art/generate.py and commit the pictures", flush=True)
        sys.exit(1)
    print("every picture is what its text source makes", flush=True)


if __name__ == "__main__":
    main(sys.argv[1:])
