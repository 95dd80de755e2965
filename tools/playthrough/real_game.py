#!/usr/bin/python3
"""Walks the level solver's routes in the real game, in a real window under
Xvfb, with the keyboard (xdotool), and takes screenshots on the way.

The keys are sent blind, on the game's own rhythm: one held arrow (120 ms)
per step or push, a pause to let the step's cooldown run out, a bomb laid
and walked away from. It does not see the enemies, so it fights nothing:
with --tour it plays a copy of the data without enemies (everything else as
shipped), which walks every floor from the menu to the exit stair and checks
that the last stair closes the game with exit status 0; without --tour it
plays the shipped data until the first fight stops it.

    /usr/bin/python3 tools/playthrough/real_game.py GAME ROUTES SHOTS
        [--display :71] [--tour] [--difficulty 1] [--floors 00,01,...]
        [--shoot ROOM[,ROOM...]] [--seconds N] [--turret]
        [--before FLOOR/ROOM=KEYS]...

--before plays KEYS when the route first enters that room, before its
moves: U R D L a step, E a weapon swap, S a stroke or shot, . a quarter
second's wait; its steps must be the first moves of the room's route, which
are then not walked again. --turret makes the player stand on the door's
centre when it first enters a room with enemies, whose only free neighbour
is the tile in front, and shoot down the room's middle line with the bow,
then wait there with the sword for whatever comes up to it.

GAME is the built game (its res/ beside it), ROUTES what
`telmarch-levels solve` prints, SHOTS the folder for the
screenshots: one of the menu, one of each floor's first room, one of every
room named with --shoot (as FLOOR/ROOM) when it is entered and one of the
last room before the exit. Prints what it did; exit status 1 when the game
did not end by itself with status 0.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

from PIL import ImageGrab


from tests.xgame import xgame

KEY = {"U": "Up", "R": "Right", "D": "Down", "L": "Left"}
# The player's hair, skin and shirt.
PLAYER_COLOURS = {(138, 58, 30), (242, 196, 150), (46, 154, 136)}
STEP = {"U": (0, -1), "R": (1, 0), "D": (0, 1), "L": (-1, 0)}
HOLD = 0.13      # a held arrow is read once per frame; the step comes at once
STEP_GAP = 0.15  # then the rest of the step's 200 ms cooldown
DOOR_PAUSE = 0.5  # a room shown the first time decodes its background
PUSH_HOLD = 0.09  # a push held past the cooldown would push twice


def read_routes(path):
    floors = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "floor":
                floors.append((words[1], []))
            elif words[0] == "leg":
                _, room, x, y, moves, exit_to = words
                floors[-1][1].append((room, (int(x), int(y)), moves, exit_to))
    return floors


def tour_copy(game, into):
    """The game and a copy of its data with every ENEMY line taken out."""
    shutil.copy2(game, os.path.join(into, os.path.basename(game)))
    shutil.copytree(os.path.join(os.path.dirname(os.path.abspath(game)), "res"),
                    os.path.join(into, "res"))
    for root, _, files in os.walk(os.path.join(into, "res", "lvl")):
        for name in files:
            if name.endswith(".lvl"):
                path = os.path.join(root, name)
                with open(path) as f:
                    lines = [l for l in f if not l.lstrip().startswith("ENEMY")]
                with open(path, "w") as f:
                    f.writelines(lines)
    return os.path.join(into, os.path.basename(game))


class Seen:
    """What the walk needs of a game's window, whatever shows it: hold(key,
    seconds) with the key names of xdotool (Up, Right, Down, Left, space, q, e),
    player_tile() and shoot(path). The walk waits on the player with this."""

    def settled_tile(self, after=0.22, timeout=2.0):
        """The player's tile once it has stood still for three looks."""
        time.sleep(after)
        last, same, start = None, 0, time.time()
        while time.time() - start < timeout:
            t = self.player_tile()
            same = same + 1 if t == last else 0
            last = t
            if same >= 2:
                return t
            time.sleep(0.04)
        return last


class Window(Seen, xgame.Window):
    """The game's window, with the player found on it by its colours."""

    def hold(self, key, seconds=HOLD):
        super().hold(key, seconds, to_window=True)

    def locate(self):
        """Where the window's picture lies on the screen."""
        self.place = self.box()

    def player_tile(self):
        """The tile the player stands on, found by the colours of its hair,
        skin and shirt, which nothing else in a room without enemies shows;
        None when it is not to be seen."""
        picture = ImageGrab.grab(bbox=self.place, xdisplay=self.server.display).convert("RGB")
        width, height = picture.size
        tile = height // 9
        sidebar = width - 13 * tile
        xs, ys = [], []
        pixels = picture.load()
        for y in range(0, height, 2):
            for x in range(sidebar, width, 2):
                if pixels[x, y] in PLAYER_COLOURS:
                    xs.append(x)
                    ys.append(y)
        if len(xs) < 20:
            return None
        cx, cy = sum(xs) / len(xs), sum(ys) / len(ys)
        # The picture stands 1.5 tiles tall on its tile; these colours gather
        # about 0.22 tiles below the tile's top edge.
        return (int((cx - sidebar) // tile), int((cy + tile * 0.28) // tile))

    def shoot(self, path):
        self.screenshot(path)
        print("screenshot %s" % path, flush=True)


class Lost(Exception):
    """The player is not where the route says."""


def direction(a, b):
    return [k for k, v in STEP.items() if v == (b[0] - a[0], b[1] - a[1])][0]


def step(window, here, m):
    """One step, watched: a lost step is taken again, one too many taken back."""
    d = STEP[m]
    target = (here[0] + d[0], here[1] + d[1])
    for _ in range(4):
        window.hold(KEY[m])
        now = window.settled_tile()
        if now is None or now == target:
            return target
        if now == (target[0] + d[0], target[1] + d[1]):
            window.hold(KEY[direction(target, here)])
            if window.settled_tile() == target:
                return target
        if now != here:
            raise Lost("a step %s from %s ended at %s" % (m, here, now))
    raise Lost("no step %s from %s" % (m, here))


def push(window, here, m):
    """One push: the stone moves, the player stays."""
    window.hold(KEY[m.upper()], PUSH_HOLD)
    now = window.settled_tile()
    if now not in (None, here):
        raise Lost("a push %s from %s moved the player to %s" % (m, here, now))


def has_enemies(game, floor, room):
    path = os.path.join(os.path.dirname(os.path.abspath(game)), "res", "lvl", floor, room + ".lvl")
    with open(path) as f:
        return any(l.lstrip().startswith("ENEMY") for l in f)


def play_keys(window, keys, weapon):
    for k in keys:
        if k in KEY:
            window.hold(KEY[k])
            time.sleep(STEP_GAP)
        elif k == "E":
            window.hold("e", 0.05)
            weapon[0] = "bow" if weapon[0] == "sword" else "sword"
            time.sleep(0.2)
        elif k == "S":
            window.hold("space", 0.05)
            time.sleep(0.17)
        elif k == ".":
            time.sleep(0.25)


def walk(window, routes, shots, only=(), wanted_shots=(), befores=None, turret=False, has_enemies=None,
         over=lambda: False, before_exit=None):
    """Walks the routes (read_routes) from where the menu's choice left the
    player, floor after floor, in any window (Seen), until a floor not in
    `only` (when given) or until over() says the game ended; raises Lost when
    the player is not where the route says. Screenshots go to `shots`: each
    floor's first room, the rooms in `wanted_shots` (FLOOR/ROOM) and the last
    room before the exit. before_exit(floor, room, exit_to) is called as the
    player stands before each room's way out."""
    befores = befores or {}
    wanted_shots = set(wanted_shots)
    visited = set()
    weapon = ["sword"]
    last_move = None
    started = time.time()
    for floor, legs in routes:
        if only and floor not in only:
            print("floor %s: stopping here (--floors)" % floor, flush=True)
            break
        window.shoot(os.path.join(shots, "floor_%s_first_room.png" % floor))
        print("floor %s at %.1f s" % (floor, time.time() - started), flush=True)
        for room, entry, moves, exit_to in legs:
            arrived = window.settled_tile(after=DOOR_PAUSE)
            # The arrow that took the player out may still be held when the
            # next room or floor begins: the player then walks on one tile.
            # Where the route goes that way anyway, it goes on from there;
            # elsewhere the player steps back (never back onto a door's centre,
            # which would take it out again).
            skip = False
            if last_move and arrived == (entry[0] + STEP[last_move][0], entry[1] + STEP[last_move][1]):
                if moves[0] == last_move:
                    print("%s/%s: the held arrow walked the player on to %s, the route's first step"
                          % (floor, room, arrived), flush=True)
                    skip = True
                elif 0 < entry[0] < 12 and 0 < entry[1] < 8:
                    print("%s/%s: the held arrow walked the player on to %s; back to %s"
                          % (floor, room, arrived, entry), flush=True)
                    window.hold(KEY[direction(arrived, entry)])
                    arrived = window.settled_tile()
            if skip:
                pass
            elif arrived not in (None, entry):
                raise Lost("%s/%s: the player stands at %s, not at the route's %s"
                           % (floor, room, arrived, entry))
            if "%s/%s" % (floor, room) in wanted_shots:
                window.shoot(os.path.join(shots, "floor_%s_%s.png" % (floor, room)))
                wanted_shots.discard("%s/%s" % (floor, room))
            if exit_to == "stair:exit":
                window.shoot(os.path.join(shots, "finale_%s_%s.png" % (floor, room)))
            trail = [entry]
            if skip:
                trail.append(arrived)
                moves = moves[1:]
            here = "%s/%s" % (floor, room)
            first_visit = here not in visited
            visited.add(here)
            keys = befores.get(here, "") if first_visit else ""
            if not keys and first_visit and turret and has_enemies(floor, room):
                keys = ("E" if weapon[0] == "sword" else "") + "S" * 15 + "E" + "S" * 25
            if keys:
                steps = "".join(k for k in keys if k in KEY)
                if not moves.startswith(steps):
                    raise ValueError("--before %s: %s is not how the route begins (%s)" % (here, steps, moves))
                play_keys(window, keys, weapon)
                for m in steps:
                    x, y = trail[-1]
                    trail.append((x + STEP[m][0], y + STEP[m][1]))
                moves = moves[len(steps):]
                print("%s: played %s" % (here, keys), flush=True)
            for n, m in enumerate(moves):
                if m == "B":
                    window.hold("q", 0.05)
                    # Back along the way in until two tiles from the bomb, wait, return.
                    bomb = trail[-1]
                    back = []
                    for prev in reversed(trail[:-1]):
                        back.append(prev)
                        if max(abs(prev[0] - bomb[0]), abs(prev[1] - bomb[1])) >= 2:
                            break
                    path = [bomb] + back
                    for a, b in zip(path, path[1:]):
                        step(window, a, direction(a, b))
                    time.sleep(2.6)
                    for a, b in zip(reversed(path), list(reversed(path))[1:]):
                        step(window, a, direction(a, b))
                    continue
                if n == len(moves) - 1:
                    if before_exit:
                        before_exit(floor, room, exit_to)
                    # Out by the door or down the stair: taken again while the player still stands before it.
                    for _ in range(3):
                        window.hold(KEY[m])
                        # (a stair leads to another floor, whose start may be any tile)
                        if exit_to.startswith("stair:") or window.settled_tile(after=0.4) != trail[-1]:
                            break
                elif m.isupper():
                    trail.append(step(window, trail[-1], m))
                else:
                    push(window, trail[-1], m)
            last_move = moves[-1] if moves else None
            if over():
                break
        if over():
            break


def main(argv):
    parser = argparse.ArgumentParser(description="Walk the solver's routes in the real game under Xvfb.")
    parser.add_argument("game", help="the built game, its res/ beside it")
    parser.add_argument("routes", help="what telmarch-levels solve prints")
    parser.add_argument("shots", help="the folder for the screenshots")
    parser.add_argument("--display", default=":71")
    parser.add_argument("--tour", action="store_true", help="play a copy of the data without enemies")
    parser.add_argument("--difficulty", type=int, default=1, help="menu rows down from EASY")
    parser.add_argument("--floors", default="", help="only these floors, FLOOR[,FLOOR...]")
    parser.add_argument("--shoot", default="", help="screenshots of these rooms, FLOOR/ROOM[,...]")
    parser.add_argument("--seconds", type=int, default=900, help="the game's time limit")
    parser.add_argument("--turret", action="store_true", help="shoot from the door into rooms with enemies")
    parser.add_argument("--before", action="append", default=[], metavar="FLOOR/ROOM=KEYS",
                        help="keys played when the route first enters that room")
    args = parser.parse_args(argv)
    befores = dict(b.split("=", 1) for b in args.before)
    game, shots = args.game, args.shots
    os.makedirs(shots, exist_ok=True)
    routes = read_routes(args.routes)
    wanted_shots = set(s for s in args.shoot.split(",") if s)
    only = set(s for s in args.floors.split(",") if s)

    tmp = tempfile.mkdtemp(prefix="telmarch_real_")
    server = xgame.XServer(args.display, "1024x640x24")
    proc = None
    try:
        server.start()
        if args.tour:
            game = tour_copy(game, tmp)
        proc = server.run([os.path.abspath(game)], env={"SDL_AUDIODRIVER": "dummy"}, limit=args.seconds,
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        found = server.find_window("Vesperhold", process=proc, timeout=30)
        window = Window(server, found.id)
        time.sleep(0.5)
        window.locate()
        started = time.time()
        time.sleep(1.5)
        window.shoot(os.path.join(shots, "menu.png"))
        for _ in range(args.difficulty):
            window.hold("Down")
            time.sleep(0.4)
        window.hold("space", 0.05)
        time.sleep(1.6)
        try:
            walk(window, routes, shots, only=only, wanted_shots=wanted_shots, befores=befores,
                 turret=args.turret, has_enemies=lambda floor, room: has_enemies(game, floor, room),
                 over=lambda: proc.poll() is not None)
        except Lost as lost:
            print("Lost: %s" % lost, flush=True)
            window.shoot(os.path.join(shots, "lost.png"))
        except ValueError as wrong:
            print(wrong, flush=True)
            return 2
        try:
            out, _ = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            print("The game is still running after the route: it did not end by itself", flush=True)
            window.shoot(os.path.join(shots, "stuck.png"))
            window.hold("Escape", 0.05)
            out, _ = proc.communicate(timeout=10)
            print(out, end="", flush=True)
            return 1
        print(out, end="", flush=True)
        print("The game ended with status %d after %.1f s" % (proc.returncode, time.time() - started),
              flush=True)
        return 0 if proc.returncode == 0 else 1
    finally:
        if proc is not None:
            xgame.end(proc)  # timeout passes it on to the game
        server.close()
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
