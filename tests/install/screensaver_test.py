#!/usr/bin/env python3
"""The desktop's screensaver under plain X, with a session bus but no D-Bus
screensaver service: the real game in Xvfb with a one-second screensaver
lets it come on the title screen, holds it off while a game is played at
the window, and lets it come again once the window is no longer in front.
Its request to the bus's screensaver service names the game.

    screensaver_test.py PROGRAM
"""
import argparse
import ctypes
import os
import subprocess
import sys
import tempfile
import time

X11 = ctypes.CDLL("libX11.so.6")
XSS = ctypes.CDLL("libXss.so.1")
XTST = ctypes.CDLL("libXtst.so.6")
X11.XOpenDisplay.restype = ctypes.c_void_p
X11.XOpenDisplay.argtypes = [ctypes.c_char_p]
X11.XDefaultRootWindow.restype = ctypes.c_ulong
X11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X11.XSetScreenSaver.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_int]
X11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
X11.XFlush.argtypes = [ctypes.c_void_p]
X11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
X11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
X11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
X11.XKeysymToKeycode.restype = ctypes.c_ubyte
X11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
XTST.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
XTST.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]


class Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("event_mask", ctypes.c_ulong)]


XSS.XScreenSaverAllocInfo.restype = ctypes.POINTER(Info)
XSS.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Info)]
STATES = {0: "off", 1: "on", 3: "disabled"}
TIMEOUT = 1  # seconds without input before the screensaver comes
POINTER_ROOT, REVERT_TO_PARENT = 1, 2


class Server:
    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-noreset"],
                                     pass_fds=[write], stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            self.name = ":" + f.readline().strip()
        self.display = X11.XOpenDisplay(self.name.encode())
        if not self.display:
            raise SystemExit(f"cannot open {self.name}")
        self.root = X11.XDefaultRootWindow(self.display)
        self.info = XSS.XScreenSaverAllocInfo()
        X11.XSetScreenSaver(self.display, TIMEOUT, 0, 1, 1)
        X11.XSync(self.display, 0)

    def saver(self):
        XSS.XScreenSaverQueryInfo(self.display, self.root, self.info)
        return STATES.get(self.info.contents.state, str(self.info.contents.state))

    def window_named(self, name):
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        X11.XQueryTree(self.display, self.root, ctypes.byref(root), ctypes.byref(parent), ctypes.byref(children),
                       ctypes.byref(count))
        for i in range(count.value):
            title = ctypes.c_char_p()
            if X11.XFetchName(self.display, children[i], ctypes.byref(title)) and title.value == name:
                return children[i]
        return None

    def focus(self, window):
        X11.XSetInputFocus(self.display, window, REVERT_TO_PARENT, 0)
        X11.XSync(self.display, 0)

    def press(self, keysym):
        code = X11.XKeysymToKeycode(self.display, keysym)
        for down in (1, 0):
            XTST.XTestFakeKeyEvent(self.display, code, down, 0)
            X11.XSync(self.display, 0)
            time.sleep(0.1)

    def close(self):
        self.xvfb.terminate()
        self.xvfb.wait()


class SessionBus:
    """A session bus of its own, with nothing on it but a monitor of the
    screensaver service's calls."""

    def __init__(self):
        read, write = os.pipe()
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write}"],
                                       stderr=subprocess.DEVNULL,
                                       pass_fds=[write])
        os.close(write)
        with os.fdopen(read) as f:
            self.address = f.readline().strip()
        self.log = tempfile.TemporaryFile()
        self.monitor = subprocess.Popen(["dbus-monitor", "--address", self.address,
                                         "type='method_call',interface='org.freedesktop.ScreenSaver'"],
                                        stdout=self.log, stderr=subprocess.DEVNULL)
        time.sleep(0.5)  # the monitor is listening

    def calls(self):
        self.monitor.terminate()
        self.monitor.wait()
        self.daemon.terminate()
        self.daemon.wait()
        self.log.seek(0)
        return self.log.read().decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    args = parser.parse_args()
    server = Server()
    bus = SessionBus()
    env = dict(os.environ, DISPLAY=server.name, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               ASAN_OPTIONS="detect_leaks=0", DBUS_SESSION_BUS_ADDRESS=bus.address)
    failures = []
    with tempfile.TemporaryFile() as out:
        game = subprocess.Popen([args.program], env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            window = None
            for _ in range(100):
                window = server.window_named(b"Telmarch2 - Vesperhold")
                if window or game.poll() is not None:
                    break
                time.sleep(0.1)
            if not window:
                raise SystemExit("FAIL: the game's window never appeared")
            server.focus(window)
            # Each step: what the player does, how long nobody touches anything, what the screensaver must be.
            steps = [
                ("on the title screen", lambda: None, "on"),
                ("playing at the window", lambda: server.press(0x20), "off"),  # Space: EASY
                ("while the window is not in front", lambda: server.focus(POINTER_ROOT), "on"),
                ("back at the window", lambda: server.focus(window), "off"),
            ]
            for what, act, wanted in steps:
                act()
                # A move of the pointer is input: the screensaver goes away and counts anew.
                XTST.XTestFakeMotionEvent(server.display, 0, 400, 300, 0)
                X11.XSync(server.display, 0)
                time.sleep(TIMEOUT + 2)
                got = server.saver()
                print(f"{what}: screensaver {got}")
                if got != wanted:
                    failures.append(f"{what}: the screensaver is {got}, should be {wanted}")
        finally:
            game.terminate()
            game.wait(timeout=20)
            server.close()
        out.seek(0)
        text = out.read().decode(errors="replace").strip()
        if text:
            print("The game said:", text)
    calls = bus.calls()
    if "member=Inhibit" not in calls:
        failures.append("the game never asked the bus's screensaver service to hold the screensaver off")
    for wanted in ('string "Telmarch2 - Vesperhold"', 'string "Playing Telmarch2 - Vesperhold"'):
        if wanted not in calls:
            failures.append(f"the request names no {wanted}:\n{calls}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
