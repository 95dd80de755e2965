#!/usr/bin/python3
"""Tests the Windows release zip under Wine, in a real X window, as a player
would meet it.

    test_release.py ZIP REFERENCE WORK [--display :91] [--shots DIR]

ZIP is what `make windows` packs; REFERENCE the folder of the native game's
own pictures (telmarch_screenshots: main_menu.png and every room at 800 x
450), with the title at 1600 x 900 in REFERENCE/1600x900/main_menu.png; WORK
a folder for the unpacked copies, Wine's prefix (kept: its first start takes a
while) and the screenshots. Starts Xvfb (on --display, or WINDOWS_TEST_DISPLAY,
or :91) with openbox and checks:

  - the program carries its manifest, declaring per-monitor DPI awareness;
  - the zip's font is cut to printable ASCII;
  - --version prints the version, with status 0;
  - the title screen appears and matches the native picture, and the title
    music plays;
  - a player gets from the menu to floor 01: along the level solver's route
    (tools/playthrough/real_game.py's walk) through floor 00's doors, the key
    picked up, the locked door opened, down the stair; Escape then ends the
    game with status 0 (the floors are played without their enemies, as
    `make playthrough-real` does: the walk sees no fights);
  - without res/ or with a damaged picture, the game prints one line and
    ends with status 1; started as Explorer starts it (no output anyone
    reads), it shows that line in a message box, and ends with status 1 once
    the box is closed;
  - at 200 % scaling the window opens at 1600 x 900 real pixels and shows the
    native picture at that size;
  - unpacked below a folder named with a space and non-ASCII letters, it
    starts and shows the title.

The game runs with SDL's disk audio driver, which writes what the game plays
into a file instead of a sound card (set here, never by the game). Prints one
line per check and "N passed, N failed" at the end; exit status 1 when any
failed. --shots copies the pictures of floor 01 reached and of the failure box
to DIR (docs/ takes them from there).
"""

import argparse
import os
import shutil
import subprocess
import sys
import time
import xml.etree.ElementTree as ElementTree
import zipfile

import numpy
from fontTools.ttLib import TTFont
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
from tests.windows import pe_resources
from tools.playthrough import real_game
from tests.xgame import xgame
from tests.xgame.checks import Checks, difference, locked_door, player_tile, room_only, sidebar_key_count

# The title screen as Wine shows it may differ from the native picture by
# this much in any channel of any pixel: the same SDL, FreeType and SDL_ttf
# draw both, so only rounding in the window system's copy is allowed for.
PIXEL_TOLERANCE = 8
# ... in at most this share of the pixels.
DIFFERENT_SHARE = 0.001
# A new window's first picture, a start under Wine and decoding the title.
START_SECONDS = 60
# The window's title, which the failure box shares.
TITLE = "Telmarch2 - Vesperhold"
MANIFEST = "{urn:schemas-microsoft-com:asm.v1}"
WINDOWS_SETTINGS = ".//{http://schemas.microsoft.com/SMI/%s/WindowsSettings}%s"


class Desktop:
    """Xvfb with openbox (tests/xgame), and Wine with a prefix of its own."""

    def __init__(self, display, work):
        self.work = work
        self.server = xgame.XServer(display, "2048x1280x24", window_manager=True)
        self.wine = dict(WINEPREFIX=os.path.join(work, "wineprefix"), WINEDEBUG="-all",
                         # No offer to install Wine's .NET and browser engines.
                         WINEDLLOVERRIDES="mscoree,mshtml=", SDL_VIDEODRIVER=None)
        self.env = self.server.env(**self.wine)

    def start(self):
        self.server.start()
        started = time.time()
        # The prefix is made on Wine's first start and kept for the next runs.
        subprocess.run(["wineboot", "--init"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=600)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=600)
        self.set_scaling(96)
        print("Wine ready in %.1f s" % (time.time() - started), flush=True)

    def stop(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, check=False)
        self.server.close()

    def set_scaling(self, dpi):
        """Windows' display scaling, as dots per inch: 96 is 100 %, 192 200 %."""
        subprocess.run(["wine", "reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                        "/d", str(dpi), "/f"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=120)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=120)

    def run(self, exe, *args, timeout=60):
        """The program's output and exit status, started from WORK with its
        output read through a pipe."""
        try:
            done = subprocess.run(["wine", exe] + list(args), env=self.env, cwd=self.work,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            return "", "still running after %d s" % timeout
        return done.stdout.decode("utf-8", "replace").replace("\r\n", "\n"), done.returncode

    def start_game(self, exe, audio_file, as_explorer=False):
        """The game, as a player starts it: with the disk audio driver; as
        Explorer starts it, through `start`, with no output to read."""
        env = dict(self.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio_file)
        command = ["wine", "start", "/wait", "/unix", exe] if as_explorer else ["wine", exe]
        return subprocess.Popen(command, env=env, cwd=self.work, stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT)

    def window(self, process):
        """The game's window (or its box), once it shows, or None."""
        try:
            found = self.server.find_window(TITLE, process=process, timeout=START_SECONDS)
        except xgame.XError:
            return None
        window = WineWindow(self.server, found.id)
        window.locate()
        return window


class WineWindow(real_game.Window):
    """A window of Wine's, held to with keys the way Wine hears them: sent to
    the focused window (Wine ignores keys sent to a window directly)."""

    def hold(self, key, seconds=real_game.HOLD):
        self.focus()
        xgame.Window.hold(self, key, seconds)

    def picture(self, path):
        self.screenshot(path)
        return Image.open(path).convert("RGB")


def unpack(zip_path, into):
    """The release unpacked into INTO; the path of its telmarch.exe."""
    shutil.rmtree(into, ignore_errors=True)
    os.makedirs(into)
    with zipfile.ZipFile(zip_path) as release:
        release.extractall(into)
        top = release.namelist()[0].split("/")[0]
    return os.path.join(into, top, "telmarch.exe")


def settled_picture(window, path):
    """The window's picture once two looks half a second apart agree."""
    last = None
    for _ in range(20):
        picture = window.picture(path)
        if last is not None and numpy.array_equal(numpy.asarray(last), numpy.asarray(picture)):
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


def same_picture(checks, what, picture, reference):
    measured = difference(picture, reference, PIXEL_TOLERANCE)
    if not checks.check("%s is %d x %d" % (what, *reference.size), measured is not None,
                        "%s against %s" % (picture.size, reference.size)):
        return False
    share, worst = measured
    return checks.check("%s matches the native picture (%.4f%% of pixels differ by more than %d, largest "
                        "difference %d)" % (what, 100 * share, PIXEL_TOLERANCE, worst), share <= DIFFERENT_SHARE)


def check_manifest(checks, exe):
    text = pe_resources.manifest(exe)
    awareness = aware = None
    if text:
        tree = ElementTree.fromstring(text)
        awareness = tree.find(WINDOWS_SETTINGS % ("2016", "dpiAwareness"))
        aware = tree.find(WINDOWS_SETTINGS % ("2005", "dpiAware"))
    checks.check("the program carries a manifest that declares per-monitor DPI awareness v2 (and per monitor "
                 "for older Windows)",
                 awareness is not None and awareness.text.split(",")[0].strip() == "PerMonitorV2" and
                 aware is not None and aware.text.strip() == "true/pm",
                 "no manifest" if not text else "dpiAwareness %r, dpiAware %r" % (
                     None if awareness is None else awareness.text, None if aware is None else aware.text))


def check_font(checks, exe):
    path = os.path.join(os.path.dirname(exe), "res", "font", "Game_font.ttf")
    drawn = set(range(0x20, 0x7F))
    covered = set(TTFont(path).getBestCmap())
    size = os.path.getsize(path)
    checks.check("the font is cut to printable ASCII (%d bytes)" % size,
                 covered == drawn and size < 100_000,
                 "%d characters beyond it, %d of it missing" % (len(covered - drawn), len(drawn - covered)))


def walk_to_floor_01(checks, desktop, window, routes, reference, work):
    """From the menu's choice through floor 00 to the first room of floor
    01, as the solver's route goes; True when the player got there."""
    shots = os.path.join(work, "walk")
    os.makedirs(shots, exist_ok=True)
    before_exit = {}

    def keep_picture(floor, room, exit_to):
        if "%s/%s" % (floor, room) not in before_exit:
            before_exit["%s/%s" % (floor, room)] = window.picture(
                os.path.join(shots, "before_exit_%s_%s.png" % (floor, room)))

    lost = None
    started = time.time()
    try:
        real_game.walk(window, routes[:2], shots, only={"00"}, before_exit=keep_picture)
    except real_game.Lost as error:
        lost = str(error)
        window.shoot(os.path.join(shots, "lost.png"))
    rooms = [leg[0] for leg in routes[0][1]]
    checks.check("the player walks floor 00's route through its doors (%s), standing where the route says in "
                 "every room (%.0f s)" % (" > ".join(rooms), time.time() - started), lost is None, lost)

    native_room13 = Image.open(os.path.join(reference, "00_room13.png"))
    held = before_exit.get("00/room13")
    counted = difference(sidebar_key_count(held), sidebar_key_count(native_room13)) if held else None
    checks.check("the key of room13 is picked up: at the locked door the sidebar counts one",
                 counted is not None and counted[1] > 64,
                 "the counter differs from the native count of none by %d at most" % counted[1]
                 if counted else "the player never stood at the door")
    opened = difference(locked_door(held), locked_door(native_room13)) if held else None
    checks.check("the locked door of room13 opens for the player with the key, who goes through it",
                 opened is not None and opened[1] > 64 and "00/room03" in before_exit,
                 "the door differs from the native locked one by %d at most" % opened[1]
                 if opened else "the player never stood at the door")

    time.sleep(1.5)
    arrived = window.picture(os.path.join(work, "floor_01.png"))
    room, entry = routes[1][1][0][:2]
    # The arrow held down the stair may walk the player a tile on, as the walk allows.
    last = real_game.STEP[routes[0][1][-1][2][-1]]
    tile = player_tile(arrived)
    to_floor_01 = difference(room_only(arrived), room_only(Image.open(os.path.join(reference, "01_%s.png" % room))))
    to_room03 = difference(room_only(arrived), room_only(Image.open(os.path.join(reference, "00_room03.png"))))
    reached = (tile in (entry, (entry[0] + last[0], entry[1] + last[1])) and to_floor_01 is not None and
               to_room03 is not None and to_floor_01[0] < 0.05 and to_floor_01[0] < to_room03[0])
    return checks.check("the stair of room03 takes the player to floor 01: its first room %s, the player on %s"
                        % (room, entry), reached,
                        "player at %s; the room differs from the native %s by %s, from room03 by %s"
                        % (tile, room, to_floor_01, to_room03))


def play_session(checks, desktop, exe, reference, routes, work):
    """Title screen, music, the way to floor 01 and Escape in one run of the
    game, on floors without enemies."""
    audio = os.path.join(work, "audio.raw")
    game = desktop.start_game(exe, audio)
    try:
        window = desktop.window(game)
        if not checks.check("the game's window opens", window is not None):
            return
        time.sleep(2.0)
        title = settled_picture(window, os.path.join(work, "title.png"))
        same_picture(checks, "the title screen", title, Image.open(os.path.join(reference, "main_menu.png")))
        window.hold("space", 0.05)  # EASY
        time.sleep(1.6)
        walk_to_floor_01(checks, desktop, window, routes, reference, work)
        window.hold("Escape", 0.1)
        status = wait_exit(game, 30)
        checks.check("Escape ends the game with status 0", status == 0, "status %s" % status)
        checks.check("the disk audio driver received the game's music", audio_heard(audio))
    finally:
        wait_exit(game, 1)


def failure_checks(checks, desktop, zip_path, work):
    """A broken installation: one line and status 1 with the output read,
    the line in a box for a player who started it from Explorer."""
    # Where a player might unpack it: C:\Games in Wine's own drive.
    broken = unpack(zip_path, os.path.join(desktop.wine["WINEPREFIX"], "drive_c", "Games"))
    shutil.rmtree(os.path.join(os.path.dirname(broken), "res"))
    output, status = desktop.run(broken)
    missing = "Cannot find the game's data: "
    checks.check("without res/ the game prints one line and ends with status 1, showing no box",
                 output.count("\n") == 1 and output.startswith(missing) and status == 1,
                 "%r, status %s" % (output, status))

    damaged = unpack(zip_path, os.path.join(work, "damaged"))
    icon = os.path.join(os.path.dirname(damaged), "res", "img", "icon.png")
    with open(icon, "r+b") as f:
        f.truncate(os.path.getsize(icon) // 2)
    output, status = desktop.run(damaged)
    checks.check("with a picture cut short the game prints one line naming it and ends with status 1",
                 output.count("\n") == 1 and "icon.png" in output and status == 1,
                 "%r, status %s" % (output, status))

    game = desktop.start_game(broken, os.path.join(work, "audio_box.raw"), as_explorer=True)
    try:
        box = desktop.window(game)
        shown = box is not None
        if shown:
            time.sleep(1.0)
            screen = os.path.join(work, "screen_with_box.png")
            desktop.server.screenshot(screen)
            # The box, frame and all, is all the empty black desktop shows.
            shot = Image.open(screen).convert("RGB")
            left, top, right, bottom = shot.convert("L").point(lambda v: 255 if v > 16 else 0).getbbox()
            small = right - left < 800 and bottom - top < 300
            shot.crop((left - 24, top - 24, right + 24, bottom + 24)).save(os.path.join(work, "failure_box.png"))
        checks.check("started as Explorer starts it, without res/, the game shows a box titled %r" % TITLE,
                     shown and small, "no window" if not shown else "a window of %dx%d" % (right - left,
                                                                                         bottom - top))
        if shown:
            box.hold("Return", 0.05)
        status = wait_exit(game, 30)
        checks.check("closing the box ends the game with status 1", status == 1, "status %s" % status)
    finally:
        wait_exit(game, 1)


def scaled_session(checks, desktop, exe, reference, work):
    """At 200 % the window is twice the size in real pixels and shows every
    one of them: the native picture at 1600 x 900."""
    desktop.set_scaling(192)
    game = desktop.start_game(exe, os.path.join(work, "audio_200.raw"))
    try:
        window = desktop.window(game)
        # Where no window shows, what became of the game says why.
        why = "" if window is not None else (
            "still running, no window after %d s" % START_SECONDS if game.poll() is None else
            "ended with status %s: %r" % (game.returncode, game.stdout.read().decode("utf-8", "replace")[-300:]))
        if checks.check("at 200 % scaling the game's window opens", window is not None, why):
            time.sleep(2.0)
            title = settled_picture(window, os.path.join(work, "title_200.png"))
            same_picture(checks, "at 200 % the title screen", title,
                         Image.open(os.path.join(reference, "1600x900", "main_menu.png")))
            window.hold("Escape", 0.1)
        wait_exit(game, 30)
    finally:
        wait_exit(game, 1)
        desktop.set_scaling(96)


def main():
    parser = argparse.ArgumentParser(description="The Windows release zip under Wine, in a real X window.")
    parser.add_argument("zip", help="the release zip make windows packs")
    parser.add_argument("reference", help="the native game's pictures (telmarch_screenshots), title at 1600x900 in "
                        "REFERENCE/1600x900")
    parser.add_argument("work", help="a folder for the unpacked copies, Wine's prefix and the screenshots")
    parser.add_argument("--display", default=os.environ.get("WINDOWS_TEST_DISPLAY", ":91"),
                        help="the X display for Xvfb (default WINDOWS_TEST_DISPLAY, or :91)")
    parser.add_argument("--shots", help="where the pictures of floor 01 reached and of the failure box are copied")
    parser.add_argument("--levels-tool", default=os.environ.get("TELMARCH_LEVELS",
                                                                os.path.join(SOURCE, "build", "telmarch-levels")),
                        help="the native level tool that solves the floors (default: build/telmarch-levels)")
    args = parser.parse_args()
    levels_tool = os.path.abspath(args.levels_tool)
    zip_path, reference, work = (os.path.abspath(a) for a in (args.zip, args.reference, args.work))
    os.makedirs(work, exist_ok=True)
    version = zip_path.rsplit("telmarch-", 1)[1].split("-windows")[0]
    checks = Checks()
    desktop = Desktop(args.display, work)
    desktop.start()
    try:
        exe = unpack(zip_path, os.path.join(work, "release"))
        check_manifest(checks, exe)
        check_font(checks, exe)
        output, status = desktop.run(exe, "--version")
        checks.check("--version prints the version",
                     output == "Telmarch2 \u2013 Vesperhold %s\n" % version and status == 0,
                     "%r, status %s" % (output, status))

        # The floors without their enemies, as make playthrough-real walks them.
        tour = os.path.join(work, "tour")
        shutil.rmtree(tour, ignore_errors=True)
        os.makedirs(tour)
        toured = real_game.tour_copy(exe, tour)
        routes_file = os.path.join(work, "routes.txt")
        with open(routes_file, "w") as out:
            subprocess.run([levels_tool, "solve", os.path.join(tour, "res", "lvl")], stdout=out, check=True)
        play_session(checks, desktop, toured, reference, real_game.read_routes(routes_file), work)

        failure_checks(checks, desktop, zip_path, work)
        scaled_session(checks, desktop, exe, reference, work)

        far = unpack(zip_path, os.path.join(work, "Spiele f\u00fcr J\u00f6rg \u00e9t\u00e9"))
        game = desktop.start_game(far, os.path.join(work, "audio_far.raw"))
        window = desktop.window(game)
        title = None
        if window is not None:
            time.sleep(2.0)
            title = settled_picture(window, os.path.join(work, "title_far.png"))
            window.hold("Escape", 0.1)
        status = wait_exit(game, 30)
        measured = None if title is None else difference(title, Image.open(os.path.join(reference, "main_menu.png")),
                                                         PIXEL_TOLERANCE)
        same = measured is not None and measured[0] <= DIFFERENT_SHARE
        checks.check("the game starts from a folder named with a space and non-ASCII letters",
                     same and status == 0, "window %s, status %s" % (window and window.id, status))
    finally:
        desktop.stop()
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
        for name in ("floor_01.png", "failure_box.png"):
            if os.path.exists(os.path.join(work, name)):
                shutil.copyfile(os.path.join(work, name), os.path.join(args.shots, "windows_" + name))
    return checks.summary()


if __name__ == "__main__":
    sys.exit(main())
