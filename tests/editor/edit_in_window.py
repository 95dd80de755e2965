"""The dungeon editor in a real window under Xvfb, driven with xdotool as a
designer would: on a copy of the shipped levels, Enter on the start room's
centre tile and Ctrl+S change exactly one room file; Ctrl+Z and Ctrl+S give
the original bytes back; a click on an empty tile does the same; F5 plays
(the game's picture, not the editor's) and Escape comes back to the editor
as it was; Escape then leaves at once (nothing unsaved) with status 0.

    edit_in_window.py GAME [--display :N] [--screenshot FILE]

Prints one line per check; exit status 1 when one fails.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

from tests.xgame.xgame import XServer, end
from PIL import Image

from tests.xgame.checks import Checks, difference


def files_of(folder):
    """Every file below `folder` by its path there, with its bytes."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = f.read()
    return found


def changed(before, after):
    return sorted(name for name in set(before) | set(after) if before.get(name) != after.get(name))


def settle(seconds=0.6):
    time.sleep(seconds)


def tile_centre(x, y, width=800, height=450):
    """Where a room tile's middle is in the 800 x 450 window: the editor's
    layout (src/editor/view.cpp, Layout::of) puts the 13 x 9 room at the
    right, its tile the smaller of 68 % of the width over 13 and 84 % of the
    height over 9."""
    tile = max(8, min(width * 68 // 100 // 13, height * 84 // 100 // 9))
    left = width - 13 * tile
    return left + x * tile + tile // 2, y * tile + tile // 2


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game")
    parser.add_argument("--display", default=os.environ.get("EDIT_DISPLAY"), help="the first free one unless given")
    parser.add_argument("--screenshot", help="a picture of the editor into this file")
    args = parser.parse_args(argv)
    game = os.path.abspath(args.game)
    checks = Checks()
    levels = os.path.join(os.path.dirname(game), "res", "lvl")
    with tempfile.TemporaryDirectory(prefix="edit_in_window_") as scratch, XServer(args.display) as x:
        dungeon = os.path.join(scratch, "dungeon")
        shutil.copytree(levels, dungeon)
        original = files_of(dungeon)
        # The desktop bus library that SDL starts keeps a buffer to the end, which the
        # sanitizers' leak check would take for ours (as in tests/replays).
        proc = x.run([game, "--edit", dungeon], cwd=os.path.dirname(game),
                     env={"SDL_AUDIODRIVER": "dummy", "ASAN_OPTIONS": "detect_leaks=0"})
        try:
            window = x.find_window("Telmarch", pid=proc.pid, process=proc)
            x.xdotool("windowmove", "--sync", window.id, "0", "0")
            settle(1.5)
            window.focus()
            if args.screenshot:
                window.screenshot(args.screenshot)

            window.key("Return")
            window.key("ctrl+s")
            settle()
            after = files_of(dungeon)
            checks.check("Enter on the centre tile and Ctrl+S change exactly one room file",
                         changed(original, after) == [os.path.join("00", "room10.lvl")],
                         ", ".join(changed(original, after)))
            checks.check("the changed file has the stone on the centre tile",
                         b"ENTITY STONE 6 4\n" in after.get(os.path.join("00", "room10.lvl"), b""))

            window.key("ctrl+z")
            window.key("ctrl+s")
            settle()
            checks.check("Ctrl+Z and Ctrl+S give the original bytes back", not changed(original, files_of(dungeon)),
                         ", ".join(changed(original, files_of(dungeon))))

            px, py = tile_centre(3, 2)
            x.xdotool("mousemove", "--window", window.id, str(px), str(py), "click", "1")
            settle(0.3)
            window.key("ctrl+s")
            settle()
            after = files_of(dungeon)
            checks.check("a click on an empty tile and Ctrl+S change exactly one room file",
                         changed(original, after) == [os.path.join("00", "room10.lvl")]
                         and b"ENTITY STONE 3 2\n" in after[os.path.join("00", "room10.lvl")],
                         ", ".join(changed(original, after)))
            window.key("ctrl+z")
            window.key("ctrl+s")
            settle()
            checks.check("its Ctrl+Z and Ctrl+S give the original bytes back", not changed(original, files_of(dungeon)),
                         ", ".join(changed(original, files_of(dungeon))))

            def shot(name):
                path = os.path.join(scratch, name + ".png")
                window.screenshot(path)
                return Image.open(path).convert("RGB")

            editing = shot("editing")
            window.key("F5")
            settle(1.5)
            playing = shot("playing")
            off = difference(playing, editing, tolerance=8)
            checks.check("F5 plays: the window shows the game, not the editor", off is not None and off[0] > 0.2,
                         "%.0f %% of the pixels changed" % (100 * off[0]) if off else "sizes differ")
            window.key("Escape")
            settle(1.0)
            back = difference(shot("back"), editing, tolerance=8)
            checks.check("Escape from play comes back to the editor as it was", back is not None and back[0] == 0,
                         "%.2f %% of the pixels differ" % (100 * back[0]) if back else "sizes differ")
            checks.check("and the dungeon's files are untouched by play", not changed(original, files_of(dungeon)),
                         ", ".join(changed(original, files_of(dungeon))))

            window.key("Escape")
            try:
                status = proc.wait(timeout=10)
            except Exception:
                status = None
            checks.check("Escape with nothing unsaved leaves the editor with status 0", status == 0, str(status))
        finally:
            end(proc)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
