#!/usr/bin/python3
"""Checks the level tools' room reader against the table of room lines.

    /usr/bin/python3 tools/levels/test_room_lines.py [TABLE]

TABLE (default tests/data/room_lines.tsv) lists room-file lines with what
the game gives for each; the game's own tests read the same table, so the two
readers cannot drift apart. Prints every case that differs; exit status 1
when there is one."""

import argparse
import os
import re
import sys

import levelmodel as lm

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.normpath(os.path.join(HERE, "..", "..", "tests", "data", "room_lines.tsv"))

# The sprite class the game makes for each keyword and kind.
CLASSES = {
    ("BACKGROUND", None): "Background", ("DOOR", None): "Door", ("BOSSDOOR", None): "Bossdoor",
    ("STAIR", None): "Stair", ("PLAYER", None): "Player",
    ("ENEMY", "SABER"): "EnemySaber", ("ENEMY", "ARCHER"): "EnemyArcher",
    ("ENEMY", "SHIELDER"): "EnemyShielder",
    ("ITEM", "KEY"): "Key", ("ITEM", "BOSSKEY"): "BossKey", ("ITEM", "HPUP"): "Hpup",
    ("ITEM", "DMGUP"): "Dmgup", ("ITEM", "SPDUP"): "Spdup", ("ITEM", "BOMB"): "Bomb",
    ("ENTITY", "STONE"): "Stone", ("ENTITY", "BREAKABLE"): "BreakableStone",
    ("ENTITY", "MOVEABLE"): "MovableStone",
}


def unescape(text):
    """The bytes a table column stands for: \\t \\r \\\\ and \\xNN escaped."""
    def one(m):
        s = m.group(0)
        return {"\\t": b"\t", "\\r": b"\r", "\\\\": b"\\"}.get(s) or bytes([int(s[2:], 16)])
    out, at = b"", 0
    for m in re.finditer(r"\\(t|r|\\|x[0-9a-fA-F]{2})", text):
        out += text[at:m.start()].encode("utf-8") + one(m)
        at = m.end()
    rest = text[at:]
    if "\\" in rest:
        raise ValueError("unknown escape in %r" % text)
    return out + rest.encode("utf-8")


def cases(path):
    with open(path, encoding="utf-8") as f:
        for no, row in enumerate(f.read().split("\n"), 1):
            if "\t" not in row:
                continue
            cols = row.split("\t")
            yield no, unescape(cols[0]), cols[1], unescape(cols[2]) if len(cols) > 2 else b""


def gives(data):
    """What the model reads in a room file of these bytes, in the table's words."""
    lines = list(lm.read_lines(data))
    if not lines:
        return "nothing", b""
    if len(lines) > 1:
        return "%d lines" % len(lines), b""
    words = lines[0][1]
    try:
        line = lm.describe(words)
    except lm.ParseError:
        return "report", lm.report(words)
    if line is None:
        return "nothing", b""
    if line.keyword == "MUSIC":
        return "music " + line.word, b""
    sub = line.word if line.keyword in ("ENEMY", "ITEM", "ENTITY") else None
    at = line.at
    if line.keyword in ("BACKGROUND", "DOOR", "BOSSDOOR"):
        # a door sits on its side's top-left tile; one of an unknown side at (0, 0)
        side = lm.SIDES.get(line.word)
        at = side.anchor if line.keyword != "BACKGROUND" and side else (0, 0)
    return "sprite %s %d %d" % (CLASSES[(line.keyword, sub)], at[0], at[1]), b""


def main(argv):
    parser = argparse.ArgumentParser(description="Check the room reader against the table of room lines.")
    parser.add_argument("table", nargs="?", default=TABLE)
    args = parser.parse_args(argv)
    failed = total = 0
    for no, data, want, report in cases(args.table):
        total += 1
        got, got_report = gives(data)
        if got != want or got_report != report:
            failed += 1
            print("line %d: %r gives %s %r, the table says %s %r"
                  % (no, data, got, got_report, want, report), flush=True)
    print("%d of %d room lines as the table says" % (total - failed, total), flush=True)
    return 1 if failed or not total else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
