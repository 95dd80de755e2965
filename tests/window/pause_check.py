"""Leaving the window, in a real window under Xvfb with openbox: another
window taking the keyboard dims the room under the pause notice (the
player's colours are gone from the picture), the room comes back undimmed,
the player on its tile, when the keyboard returns, and a minimised window
comes back to the same room. (That nothing moves meanwhile is the frame
harness's test, tests/sprites/pause_notice_test.cpp.)

    pause_check.py GAME [--display :N] [--keep DIR]

Prints one line per check; exit status 1 when one fails.
"""

import argparse
import os
import sys
import tempfile
import time

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
from tests.xgame.xgame import XServer, end
from tests.xgame.checks import Checks, player_centre, player_tile, rgb


def shot(window, folder, name):
    path = os.path.join(folder, name + ".png")
    window.screenshot(path)
    return Image.open(path).convert("RGB")


def brightness(picture):
    """The mean of the room's pixels (the picture right of the sidebar)."""
    tile = picture.height // 9
    return float(rgb(picture.crop((picture.width - 13 * tile, 0, picture.width, picture.height))).mean())


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("game")
    parser.add_argument("--display", default=os.environ.get("PAUSE_DISPLAY"), help="the first free one unless given")
    parser.add_argument("--keep", help="keep the screenshots in this folder")
    args = parser.parse_args(argv)
    game = os.path.abspath(args.game)
    checks = Checks()
    env = {"SDL_AUDIODRIVER": "dummy"}
    with tempfile.TemporaryDirectory(prefix="pause_check_") as scratch, \
            XServer(args.display, "1920x1200x24", window_manager=True) as x:
        folder = args.keep or scratch
        os.makedirs(folder, exist_ok=True)
        first = x.run([game], cwd=os.path.dirname(game), env=env)
        other = None
        try:
            window = x.find_window("Telmarch", pid=first.pid, process=first)
            time.sleep(1.5)
            # Side by side with the other window, so that neither hides the other.
            x.xdotool("windowmove", "--sync", window.id, "0", "0")
            window.focus()
            window.key("space")  # the first difficulty
            time.sleep(2.0)
            playing = shot(window, folder, "playing")
            # Its tile: the player's own picture may breathe while it stands.
            start = player_tile(playing)
            checks.check("the player stands in the first room", start is not None, "on tile %s" % (start,))

            other = x.run([game], cwd=os.path.dirname(game), env=env)
            other_id = None
            for _ in range(100):
                found = [w for w in x.xdotool("search", "--onlyvisible", "--name", "Telmarch").split()
                         if w != window.id]
                if found:
                    other_id = found[0]
                    break
                time.sleep(0.1)
            checks.check("a second window opens", other_id is not None)
            x.xdotool("windowmove", "--sync", other_id or window.id, "1000", "650")
            time.sleep(1.5)
            left = shot(window, folder, "left")
            checks.check("another window has the keyboard: the room is dimmed",
                         player_centre(left) is None and brightness(left) < 0.8 * brightness(playing),
                         "brightness %.0f, was %.0f" % (brightness(left), brightness(playing)))
            end(other)
            other = None
            time.sleep(0.5)
            window.focus()
            time.sleep(0.8)
            back = shot(window, folder, "back")
            checks.check("the keyboard back: the notice gone, the player on its tile",
                         player_tile(back) == start and brightness(back) > 0.9 * brightness(playing), "player on tile %s, was on %s" % (player_tile(back), start))

            x.xdotool("windowminimize", "--sync", window.id)
            time.sleep(2.0)
            x.xdotool("windowactivate", "--sync", window.id)
            time.sleep(0.8)
            restored = shot(window, folder, "restored")
            checks.check("minimised and restored: the same room, the player where it stood",
                         first.poll() is None and player_tile(restored) == start,
                         "player on tile %s" % (player_tile(restored),))
        finally:
            if other is not None:
                end(other)
            end(first)
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
