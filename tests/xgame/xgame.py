"""Driving the real game (or any X program) in an X server of its own.

The whole-process benchmark (bench/real/run.py), the in-game sound check
(tests/sound/verify_in_game.py) and the play-through in the real game
(tools/playthrough/real_game.py) all start Xvfb, find the program's window,
hold keys with xdotool, take screenshots and end what they started. They do
it here, one way:

    with XServer(":98", "1280x720x24") as x:
        game = x.run(["build/telmarch"], cwd="build", limit=600)
        window = x.find_window(process=game)
        window.focus()
        window.hold("Right", 0.12)
        window.screenshot("walk.png")
        window.key("Escape")
        end(game)

Needs Xvfb, xdotool and ImageMagick's `import` (and openbox for a window
manager); nothing from outside Debian.
"""

import os
import subprocess
import time


class XError(RuntimeError):
    pass


class XServer:
    """An Xvfb on `display` (":98"), or on the first free display when it is
    None, with openbox on it if asked for; ended with everything it runs when
    the `with` block ends. A display another server holds is refused, never
    shared: two checks on one screen would press each other's keys."""

    def __init__(self, display, screen="1280x720x24", window_manager=False):
        self.display = display
        self.screen = screen
        self.window_manager = window_manager
        self.server = None
        self.manager = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *_):
        self.close()

    def start(self):
        if self.display is None:
            self._start_on_free_display()
        else:
            if os.path.exists("/tmp/.X%s-lock" % self.display.lstrip(":")):
                raise XError("display %s is in use by another X server" % self.display)
            self.server = subprocess.Popen(["Xvfb", self.display, "-screen", "0", self.screen, "-nolisten", "tcp"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        end = time.monotonic() + 10.0
        while subprocess.run(["xdotool", "getdisplaygeometry"], env=self.env(),
                             capture_output=True).returncode != 0:
            if self.server.poll() is not None or time.monotonic() > end:
                self.close()
                raise XError("Xvfb could not start on " + self.display)
            time.sleep(0.05)
        if self.window_manager:
            self.manager = subprocess.Popen(["openbox"], env=self.env(),
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(0.5)

    def _start_on_free_display(self):
        """Xvfb picks the display itself and writes its number (-displayfd)."""
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                        "-nolisten", "tcp"], pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.close()
            raise XError("Xvfb could not start on a free display")
        self.display = ":" + number

    def close(self):
        for proc in (self.manager, self.server):
            if proc is not None:
                end(proc)
        self.manager = self.server = None

    def env(self, **extra):
        """The environment of a program on this display, with `extra` set
        (a value of None takes the variable out)."""
        env = dict(os.environ, DISPLAY=self.display)
        for name, value in extra.items():
            if value is None:
                env.pop(name, None)
            else:
                env[name] = value
        return env

    def xdotool(self, *args):
        """xdotool on this display; what it printed, stripped."""
        return subprocess.run(["xdotool", *args], capture_output=True, text=True, env=self.env()).stdout.strip()

    def run(self, command, cwd=None, env=None, limit=None, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            text=False):
        """Starts command on this display; with `limit`, `timeout` ends it
        after that many seconds. `env` adds to (or, with None, takes from)
        the display's environment."""
        if limit is not None:
            command = ["timeout", "-k", "5", str(limit)] + list(command)
        return subprocess.Popen(command, cwd=cwd, env=self.env(**(env or {})), stdout=stdout, stderr=stderr,
                                text=text)

    def find_window(self, name=".", pid=None, process=None, timeout=15.0):
        """The first visible window whose title matches `name` (of the
        process id `pid`, if given); fails when `process` ends first or
        nothing shows within `timeout` seconds."""
        args = ["search", "--onlyvisible"] + (["--pid", str(pid)] if pid else []) + ["--name", name]
        end_at = time.monotonic() + timeout
        while True:
            found = self.xdotool(*args)
            if found:
                return Window(self, found.split()[0])
            if process is not None and process.poll() is not None:
                raise XError("the program ended before it opened a window")
            if time.monotonic() > end_at:
                raise XError("no window named %r showed within %g s" % (name, timeout))
            time.sleep(0.02)

    def screenshot(self, path):
        """The whole screen into a picture file."""
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=False)


class Window:
    def __init__(self, server, wid):
        self.server = server
        self.id = wid

    def focus(self):
        self.server.xdotool("windowfocus", "--sync", self.id)

    def key(self, *keys, delay=100):
        """Taps keys one after the other, `delay` ms apart."""
        self.server.xdotool("key", "--delay", str(delay), *keys)

    def key_to_window(self, key):
        self.server.xdotool("key", "--window", self.id, key)

    def hold(self, key, seconds, to_window=False):
        """Holds a key down for `seconds` (the game reads held keys once a
        frame: hold movement keys at least 80 ms). With to_window the key
        goes to this window even when it has no focus."""
        at = ["--window", self.id] if to_window else []
        self.server.xdotool("keydown", *at, key, "sleep", "%.3f" % seconds, "keyup", *at, key)

    def release(self, *keys):
        self.server.xdotool("keyup", *keys)

    def resize(self, width, height):
        self.server.xdotool("windowsize", self.id, str(width), str(height))

    def box(self):
        """(left, top, right, bottom) of the window on the screen."""
        out = self.server.xdotool("getwindowgeometry", "--shell", self.id)
        g = dict(line.split("=", 1) for line in out.split())
        x, y = int(g["X"]), int(g["Y"])
        return (x, y, x + int(g["WIDTH"]), y + int(g["HEIGHT"]))

    def screenshot(self, path):
        subprocess.run(["import", "-window", self.id, path], env=self.server.env(), check=False)


def end(proc, timeout=10):
    """Ends a process this program started: asks it to stop, then makes it."""
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    return proc.returncode
