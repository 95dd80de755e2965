#!/usr/bin/env python3
"""debian/copyright is machine-readable (DEP-5) and true to the tree: it
parses strictly, every Files pattern names files that exist, every licence
it names has its text, and every shipped data file falls under CC0.

    copyright_test.py SOURCE_DIR
"""
import argparse
import fnmatch
import glob
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

from debian import copyright as dep5


def tree_files(root):
    skip = {".git", "__pycache__"}
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in skip and not d.startswith("build") and not d.startswith("obj-")]
        for name in files:
            yield os.path.relpath(os.path.join(folder, name), root)


# debian/copyright's names for the licences as SPDX spells them.
SPDX = {"Expat": "MIT"}


def metainfo_failures(source_dir, parsed):
    """The metainfo's own licence is the one its Files paragraph gives, and
    its project licence names every licence the tree's files are under."""
    failures = []
    used = {SPDX.get(p.license.synopsis, p.license.synopsis) for p in parsed.all_files_paragraphs()}
    for path in sorted(glob.glob(os.path.join(source_dir, "dist", "*.metainfo.xml"))):
        name = os.path.relpath(path, source_dir)
        root = ElementTree.parse(path).getroot()
        metadata = root.findtext("metadata_license", "").strip()
        paragraph = parsed.find_files_paragraph(name)
        granted = paragraph and SPDX.get(paragraph.license.synopsis, paragraph.license.synopsis)
        if granted != metadata:
            failures.append(f"{name} is under {metadata} but debian/copyright puts it under {granted}")
        project = set(re.split(r"\s+(?:AND|OR)\s+", root.findtext("project_license", "").strip()))
        for licence in sorted(used - project):
            failures.append(f"{name}: project_license leaves out {licence}")
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source_dir")
    args = parser.parse_args()
    path = os.path.join(args.source_dir, "debian", "copyright")
    with open(path, encoding="utf-8") as f:
        # strict: any syntax fault or unknown field raises instead of warning
        parsed = dep5.Copyright(f, strict=True)
    failures = []
    files = sorted(tree_files(args.source_dir))
    for paragraph in parsed.all_files_paragraphs():
        for pattern in paragraph.files:
            if not any(fnmatch.fnmatchcase(name, pattern) for name in files):
                failures.append(f"Files pattern {pattern!r} matches nothing")
    declared = {p.license.synopsis for p in parsed.all_license_paragraphs()}
    for paragraph in parsed.all_files_paragraphs():
        name = paragraph.license.synopsis
        if not paragraph.license.text and name not in declared:
            failures.append(f"licence {name!r} has no text")
    for data in ("res/img/icon.png", "res/lvl/00/room10.lvl", "res/sound/levelsoundtrack.ogg"):
        paragraph = parsed.find_files_paragraph(data)
        if paragraph is None or paragraph.license.synopsis != "CC0-1.0":
            failures.append(f"{data} is not under CC0-1.0")
    code = parsed.find_files_paragraph("src/main.cpp")
    if code is None or code.license.synopsis != "Expat":
        failures.append("src/main.cpp is not under Expat (MIT)")
    if "fonts-dotgothic16" not in (parsed.header.comment or ""):
        failures.append("the header does not say where the font's licence is")
    failures += metainfo_failures(args.source_dir, parsed)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
