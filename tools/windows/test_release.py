#!/usr/bin/python3
"""Tests the Windows release zip under Wine, in a real X window.

    test_release.py ZIP REFERENCE WORK [--display :91]

ZIP is what `make windows` packs, REFERENCE the native game's own picture of
the title screen at 800 x 450 (telmarch_screenshots' main_menu.png), WORK a
folder for the unpacked copies, Wine's prefix (kept: its first start takes a
while) and the screenshots. Starts Xvfb with openbox on DISPLAY and checks,
as a player would see it:

  - --version prints the version, with status 0;
  - the title screen appears and matches the native picture;
  - the keys work: Space picks EASY and the player walks in the first room;
  - Escape ends the game with status 0;
  - without res/ the game prints one line and ends with status 1;
  - unpacked below a folder named with a space and non-ASCII letters, it
    starts and shows the title.

The game runs with SDL's disk audio driver, which writes what the game plays
into a file instead of a sound card (set here, never by the game), so the
test also hears that the title music plays. Prints one line per check and
"N passed, N failed" at the end; exit status 1 when any failed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import zipfile

import numpy
from PIL import Image

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "xgame"))
from checks import Checks, difference, player_centre  # noqa: E402

# The title screen as Wine shows it may differ from the native picture by
# this much in any channel of any pixel: the same SDL, FreeType and SDL_ttf
# draw both, so only rounding in the window system's copy is allowed for.
PIXEL_TOLERANCE = 8
# ... in at most this share of the pixels.
DIFFERENT_SHARE = 0.001
# A new window's first picture, a start under Wine and decoding the title.
START_SECONDS = 60


class Desktop:
    """Xvfb with openbox, and Wine with a prefix of its own."""

    def __init__(self, display, work):
        self.display = display
        self.work = work
        prefix = os.path.join(work, "wineprefix")
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=prefix, WINEDEBUG="-all",
                        # No offer to install Wine's .NET and browser engines.
                        WINEDLLOVERRIDES="mscoree,mshtml=")
        self.env.pop("SDL_VIDEODRIVER", None)
        self.processes = []

    def start(self):
        self.processes.append(subprocess.Popen(
            ["Xvfb", self.display, "-screen", "0", "1024x640x24", "-nolisten", "tcp"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1.0)
        self.processes.append(subprocess.Popen(["openbox"], env=self.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        started = time.time()
        # The prefix is made on Wine's first start and kept for the next runs.
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=600)
        print("Wine ready in %.1f s" % (time.time() - started), flush=True)

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)
        for process in reversed(self.processes):
            process.terminate()
            process.wait()

    def run(self, exe, *args, timeout=120):
        """The program's output and exit status, started from WORK."""
        done = subprocess.run(["wine", exe] + list(args), env=self.env, cwd=self.work,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        return done.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), done.returncode

    def start_game(self, exe, audio_file):
        env = dict(self.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
        return subprocess.Popen(["wine", exe], env=env, cwd=self.work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def xdotool(self, *args, timeout=10):
        return subprocess.run(["xdotool"] + list(args), env=self.env, capture_output=True, text=True,
                              timeout=timeout).stdout.split()

    def game_window(self):
        found = self.xdotool("search", "--sync", "--onlyvisible", "--name", "Vesperhold",
                             timeout=START_SECONDS)
        return found[0] if found else None

    def hold(self, window, key, seconds):
        self.xdotool("windowactivate", "--sync", window)
        self.xdotool("keydown", key, "sleep", "%.3f" % seconds, "keyup", key)

    def picture(self, window, path):
        subprocess.run(["import", "-window", window, path], env=self.env, check=True, timeout=30)
        return numpy.asarray(Image.open(path).convert("RGB")).astype(numpy.int16)


def unpack(zip_path, into):
    """The release unpacked into INTO; the path of its telmarch.exe."""
    shutil.rmtree(into, ignore_errors=True)
    os.makedirs(into)
    with zipfile.ZipFile(zip_path) as release:
        release.extractall(into)
        top = release.namelist()[0].split("/")[0]
    return os.path.join(into, top, "telmarch.exe")


def settled_picture(desktop, window, path):
    """The window's picture once two looks half a second apart agree."""
    last = None
    for _ in range(20):
        picture = desktop.picture(window, path)
        if last is not None and last.shape == picture.shape and numpy.array_equal(last, picture):
            return picture
        last = picture
        time.sleep(0.5)
    return last


def wait_exit(process, seconds):
    try:
        return process.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def audio_heard(path):
    """Whether the disk driver's file holds more than silence."""
    try:
        samples = numpy.fromfile(path, dtype=numpy.int16)
    except OSError:
        return False
    return samples.size > 0 and int(numpy.abs(samples).max()) > 256


def play_session(checks, desktop, exe, reference, work):
    """Title screen, keys and Escape in one run of the game."""
    audio = os.path.join(work, "audio.raw")
    game = desktop.start_game(exe, audio)
    try:
        window = desktop.game_window()
        if not checks.check("the game's window opens", window is not None):
            return
        time.sleep(2.0)
        title = settled_picture(desktop, window, os.path.join(work, "title.png"))
        expected = Image.open(reference)
        measured = difference(title, expected, PIXEL_TOLERANCE)
        if checks.check("the title screen is 800 x 450", measured is not None,
                        "%s against %s" % (title.shape, expected.size)):
            share, worst = measured
            checks.check("the title screen matches the native picture (%.4f%% of pixels differ by more "
                         "than %d, largest difference %d)" % (100 * share, PIXEL_TOLERANCE, worst),
                         share <= DIFFERENT_SHARE)
        desktop.hold(window, "space", 0.1)
        time.sleep(2.5)
        room = settled_picture(desktop, window, os.path.join(work, "first_room.png"))
        before = player_centre(room)
        if not checks.check("Space picks EASY and the first room shows the player", before is not None):
            return
        moved = None
        for key in ("Right", "Left", "Down", "Up"):
            desktop.hold(window, key, 0.3)
            time.sleep(0.6)
            after = player_centre(desktop.picture(window, os.path.join(work, "walked.png")))
            if after is not None and max(abs(after[0] - before[0]), abs(after[1] - before[1])) >= 10:
                moved = (key, before, after)
                break
        checks.check("the player walks with the arrow keys", moved is not None)
        if moved:
            print("        %s moved the player from (%.0f, %.0f) to (%.0f, %.0f)"
                  % (moved[0], *moved[1], *moved[2]), flush=True)
        desktop.hold(window, "Escape", 0.1)
        status = wait_exit(game, 30)
        checks.check("Escape ends the game with status 0", status == 0, "status %s" % status)
        checks.check("the disk audio driver received the game's music", audio_heard(audio))
    finally:
        wait_exit(game, 1)


def main():
    parser = argparse.ArgumentParser(description="The Windows release zip under Wine, in a real X window.")
    parser.add_argument("zip", help="the release zip make windows packs")
    parser.add_argument("reference", help="the native game's picture of the title screen at 800 x 450")
    parser.add_argument("work", help="a folder for the unpacked copies, Wine's prefix and the screenshots")
    parser.add_argument("--display", default=":91", help="the X display for Xvfb (default :91)")
    args = parser.parse_args()
    display = args.display
    zip_path, reference, work = (os.path.abspath(a) for a in (args.zip, args.reference, args.work))
    os.makedirs(work, exist_ok=True)
    version = zip_path.rsplit("telmarch-", 1)[1].split("-windows")[0]
    checks = Checks()
    desktop = Desktop(display, work)
    desktop.start()
    try:
        exe = unpack(zip_path, os.path.join(work, "release"))
        output, status = desktop.run(exe, "--version")
        checks.check("--version prints the version",
                     output == "Telmarch2 \u2013 Vesperhold %s\n" % version and status == 0,
                     "%r, status %d" % (output, status))

        play_session(checks, desktop, exe, reference, work)

        broken = unpack(zip_path, os.path.join(work, "without res"))
        shutil.rmtree(os.path.join(os.path.dirname(broken), "res"))
        output, status = desktop.run(broken)
        lines = output.splitlines()
        checks.check("without res/ the game prints one line and ends with status 1",
                     len(lines) == 1 and "Cannot find the game's data" in output and status == 1,
                     "%r, status %d" % (output, status))

        far = unpack(zip_path, os.path.join(work, "Spiele f\u00fcr J\u00f6rg \u00e9t\u00e9"))
        game = desktop.start_game(far, os.path.join(work, "audio_far.raw"))
        window = desktop.game_window()
        title = None
        if window is not None:
            time.sleep(2.0)
            title = settled_picture(desktop, window, os.path.join(work, "title_far.png"))
            desktop.hold(window, "Escape", 0.1)
        status = wait_exit(game, 30)
        measured = None if title is None else difference(title, Image.open(reference), PIXEL_TOLERANCE)
        same = measured is not None and measured[0] <= DIFFERENT_SHARE
        checks.check("the game starts from a folder named with a space and non-ASCII letters",
                     same and status == 0, "window %s, status %s" % (window, status))
    finally:
        desktop.stop()
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
