#!/usr/bin/python3
"""The web page in a real browser: Debian's chromium, headless, driven over
the DevTools protocol (cdp.py), against the site folder served on 127.0.0.1.

    web_test.py SITE_DIR NATIVE_TITLE_PNG OUT_DIR [--routes FILE] [--floor-shot PNG]
                [--plant skip|offset|trail] [--only SESSION...]

NATIVE_TITLE_PNG is the desktop game's offscreen picture of the settled title
screen at 800 x 450 (telmarch_screenshots), with its pictures of every room
beside it. Pictures of each step go to OUT_DIR. The player walks the level
solver's routes (--routes, else the solver is run on res/lvl) from the menu
through floor 00 to floor 01, as tools/playthrough/real_game.py walks them on
the desktop; --floor-shot keeps the page's picture of floor 01 reached.
--plant puts one of three faults into the page's copy of changed areas and
plays only the session that holds every frame to a full redraw, which must
then fail. Ends with "N passed, N failed" and status 1 on any failure.
"""
import argparse
import base64
import io
import json
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zlib
from pathlib import Path

from PIL import Image

from ports.web import make_site
from tests.web import cdp
from tools.playthrough import real_game
from tests.xgame.checks import (PLAYER_COLOURS, Checks, difference, locked_door, player_tile, room_only,
                                sidebar_key_count)

SOURCE = Path(__file__).resolve().parent.parent.parent
# Browser and desktop draw the title screen with the same code, the same SDL
# and FreeType versions and the same font outlines; PNG decoding is exact in
# both. What differs is the machine code of SDL's blitters: on x86-64 SDL
# blends and scales with SIMD routines whose rounding differs from the plain C
# ones a page runs. Measured: 0.19 % of the pixels, all on the antialiased
# edges of the letters, off by 1 or 2 in a channel. The tolerance allows that
# and nothing a player could see (a wrong glyph, size or place shows far
# more): no channel off by more than 4, at most 0.5 % of the pixels off at all.
MAX_CHANNEL_DIFFERENCE = 4
MAX_DIFFERING_SHARE = 0.005

ARROW_RIGHT = ('ArrowRight', 'ArrowRight', 39)
ARROW_UP = ('ArrowUp', 'ArrowUp', 38)
SPACE = (' ', 'Space', 32)
ESCAPE = ('Escape', 'Escape', 27)

# Keeps what the game's audio callback writes: the loudest sample and how many
# blocks it filled, from the moment this is run.
AUDIO_PROBE = '''(() => {
  const audio = Module.SDL2 && Module.SDL2.audio;
  if (!audio || !audio.scriptProcessorNode) return false;
  const node = audio.scriptProcessorNode;
  const fill = node.onaudioprocess;
  window.telmarchAudio = {peak: 0, blocks: 0};
  node.onaudioprocess = (event) => {
    fill(event);
    const samples = event.outputBuffer.getChannelData(0);
    let peak = 0;
    for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
    window.telmarchAudio.peak = Math.max(window.telmarchAudio.peak, peak);
    window.telmarchAudio.blocks += 1;
  };
  return true;
})()'''

# A gamepad in the browsers' standard layout (the cross is buttons 12 to 15),
# shown to the page as a browser shows a real one: once a button of it was
# pressed on the page, with a "gamepadconnected" event.
FAKE_PAD = '''(() => {
  const buttons = Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}));
  const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
               timestamp: performance.now(), axes: [0, 0, 0, 0], buttons: buttons};
  window.telmarchPad = pad;
  navigator.getGamepads = () => [pad];
  const connected = new Event('gamepadconnected');
  connected.gamepad = pad;
  window.dispatchEvent(connected);
  return true;
})()'''
PAD_A = 0
PAD_CROSS_UP = 12
PAD_CROSS_RIGHT = 15


def pad_button(browser, button, pressed):
    value = 'true' if pressed else 'false'
    browser.evaluate(f'''(() => {{
      const pad = window.telmarchPad;
      pad.buttons[{button}] = {{pressed: {value}, touched: {value}, value: {1 if pressed else 0}}};
      pad.timestamp = performance.now();
      return true;
    }})()''')


def pad_press(browser, button, hold=0.13):
    pad_button(browser, button, True)
    browser.pump(hold)
    pad_button(browser, button, False)


def canvas_picture(browser):
    """The canvas's own pixels, exactly as the game drew them."""
    url = browser.evaluate("document.getElementById('canvas').toDataURL('image/png')")
    data = base64.b64decode(url.split(',', 1)[1])
    return Image.open(io.BytesIO(data)).convert('RGB')


def compare(browser_picture, native_picture):
    measured = difference(browser_picture, native_picture)
    if measured is None:
        return False, f'browser {browser_picture.size}, desktop {native_picture.size}'
    share, worst = measured
    ok = worst <= MAX_CHANNEL_DIFFERENCE and share <= MAX_DIFFERING_SHARE
    return ok, f'{share * 100:.3f} % of pixels differ, by at most {worst}'


def box_of_canvas(browser):
    return browser.evaluate('''(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return {width: c.width, height: c.height, cssWidth: r.width, cssHeight: r.height, left: r.left, top: r.top,
              innerWidth: window.innerWidth, innerHeight: window.innerHeight, ratio: window.devicePixelRatio};
    })()''')


def whole_tiles(inner_width, inner_height, ratio):
    """The picture the page asks for, in device pixels: the largest 16:9 box
    in the window, cut down to whole tiles, 16 by 9 of them, so that no strip
    of the game's fill colour shows beside the sidebar or below the room."""
    width, height = inner_width, inner_width * 9 // 16
    if height > inner_height:
        height, width = inner_height, inner_height * 16 // 9
    tile = max(1, min(int(width * ratio // 16), int(height * ratio // 9)))
    return 16 * tile, 9 * tile


def laid_out_at_16_9(box):
    """The canvas is the largest 16:9 box of whole tiles in the window, centred, at one canvas pixel per device
    pixel."""
    fits = box['cssWidth'] <= box['innerWidth'] + 0.5 and box['cssHeight'] <= box['innerHeight'] + 0.5
    fills = (box['width'], box['height']) == whole_tiles(box['innerWidth'], box['innerHeight'], box['ratio'])
    centred = (abs(box['left'] * 2 + box['cssWidth'] - box['innerWidth']) <= 2 and
               abs(box['top'] * 2 + box['cssHeight'] - box['innerHeight']) <= 2)
    sharp = abs(box['cssWidth'] * box['ratio'] - box['width']) < 1
    return fits and fills and centred and sharp


def main_session(checks, site, native, out):
    browser = cdp.Browser(800, 450)
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.navigate(site.url + 'index.html')
        checks.check('the start screen appears once the game has loaded',
                     browser.wait_for("document.body.dataset.state === 'ready'", timeout=60),
                     browser.evaluate('document.body.dataset.state'))
        browser.screenshot(out / 'start_screen.png')
        checks.check('the page has the game\'s title and icon',
                     browser.evaluate("document.title === 'Telmarch2 - Vesperhold' && "
                                      "fetch('favicon.png').then(r => r.ok)"))
        checks.check('no sound before the player did anything',
                     browser.evaluate('!(Module.SDL2 && Module.SDL2.audioContext)'))

        start = browser.evaluate("(() => { const r = document.getElementById('start').getBoundingClientRect();"
                                 " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        browser.click(*start)
        checks.check('a click starts the game', browser.wait_for("document.body.dataset.state === 'playing'", 10))
        running = browser.wait_for("!!(Module.SDL2 && Module.SDL2.audioContext && "
                                   "Module.SDL2.audioContext.state === 'running')", 10)
        checks.check('the audio context runs after the click', running,
                     browser.evaluate("Module.SDL2 && Module.SDL2.audioContext ? "
                                      "Module.SDL2.audioContext.state : 'none'"))
        probed = browser.wait_for(AUDIO_PROBE, 10)

        # The title screen once its labels have flown in and settled.
        browser.pump(3)
        title = canvas_picture(browser)
        title.save(out / 'title_browser.png')
        browser.screenshot(out / 'title_page.png')
        ok, detail = compare(title, Image.open(native))
        checks.check('the title screen at 800x450 equals the desktop game\'s', ok, detail)

        sound = browser.evaluate('window.telmarchAudio || null') if probed else None
        checks.check('the game\'s audio callback fills blocks with sound',
                     bool(sound) and sound['blocks'] > 0 and sound['peak'] > 0.01,
                     f'{sound["blocks"]} blocks, loudest sample {sound["peak"]:.3f}' if sound else 'no audio node')

        # EASY is the entry shown first; Space chooses it, and its label flies out.
        browser.press(*SPACE)
        browser.pump(2)
        room = canvas_picture(browser)
        room.save(out / 'first_room.png')
        start_tile = player_tile(room)
        checks.check('choosing EASY leads into the first lesson room, the player on (2, 6)',
                     start_tile == (2, 6), f'player at {start_tile}')
        browser.press(*ARROW_RIGHT, hold=0.13)
        browser.pump(0.4)
        browser.press(*ARROW_UP, hold=0.13)
        browser.pump(0.5)
        walked = canvas_picture(browser)
        walked.save(out / 'walked.png')
        browser.screenshot(out / 'walked_page.png')
        end_tile = player_tile(walked)
        checks.check('the arrow keys walk the player right, then up', end_tile == (3, 5), f'player at {end_tile}')
        checks.check('the page did not scroll', browser.evaluate('window.scrollX === 0 && window.scrollY === 0'))

        # A gamepad whose first button press comes in the middle of the game.
        browser.evaluate(FAKE_PAD)
        browser.pump(0.2)
        pad_press(browser, PAD_CROSS_UP)
        browser.pump(0.5)
        pad_tile = player_tile(canvas_picture(browser))
        checks.check('a gamepad shown to the page during the game walks the player up with its cross',
                     pad_tile == (3, 4), f'player at {pad_tile}')

        box = box_of_canvas(browser)
        checks.check('the canvas fills the 800x450 window', laid_out_at_16_9(box), str(box))
        shown = [label for label, at in boxes_of(browser, TOUCH_CONTROLS).items() if at]
        checks.check('a page played with keys and a gamepad shows no touch controls', not shown, ', '.join(shown))
        browser.call('Emulation.clearDeviceMetricsOverride')
        browser.set_window_size(1000, 700)
        browser.pump(1)
        box = box_of_canvas(browser)
        checks.check('after a resize of the window the canvas is laid out anew at 16:9',
                     box['innerWidth'] != 800 and laid_out_at_16_9(box), str(box))
        browser.screenshot(out / 'resized.png')
        browser.call('Emulation.setDeviceMetricsOverride', width=640, height=480, deviceScaleFactor=2, mobile=False)
        browser.pump(1)
        box = box_of_canvas(browser)
        checks.check('on a screen of two device pixels a pixel the canvas has one pixel per device pixel',
                     box['ratio'] == 2 and laid_out_at_16_9(box), str(box))
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.pump(0.5)

        errors = browser.errors()
        checks.check('no error on the console', not errors, '; '.join(errors[:5]))

        browser.press(*ESCAPE)
        checks.check('Escape ends the game and the page says so',
                     browser.wait_for("document.body.dataset.state === 'ended'", 5),
                     browser.evaluate('document.body.dataset.state'))
    finally:
        browser.close()


def gamepad_session(checks, site, out):
    """The game started and played from a gamepad: silent until a key."""
    browser = cdp.Browser(800, 450)
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.navigate(site.url + 'index.html')
        browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        browser.evaluate(FAKE_PAD)
        checks.check('a gamepad button starts the game',
                     browser.wait_for("document.body.dataset.state === 'playing'", 10),
                     browser.evaluate('document.body.dataset.state'))
        browser.pump(3)
        checks.check('started from a gamepad, the page asks for a click or key for sound',
                     browser.evaluate("Module.SDL2.audioContext.state !== 'running' && "
                                      "!document.getElementById('sound').hidden"))
        browser.screenshot(out / 'gamepad_start.png')
        pad_press(browser, PAD_A)
        browser.pump(2)
        pad_press(browser, PAD_CROSS_RIGHT)
        browser.pump(0.5)
        tile = player_tile(canvas_picture(browser))
        checks.check('the gamepad chooses EASY and walks the player right', tile == (3, 6), f'player at {tile}')
        browser.press('x', 'KeyX', 88)  # a key the game leaves alone
        checks.check('a key then starts the sound and the note goes',
                     browser.wait_for("Module.SDL2.audioContext.state === 'running' && "
                                      "document.getElementById('sound').hidden", 5))
    finally:
        browser.close()


# The data package as a download can go wrong: what the page must say.
BROKEN_DOWNLOADS = [
    # what, how the package is changed (None: left out), what the message must say
    ('a missing data package', None, 'could not be downloaded'),
    ('a data package cut off at half', lambda data: data[:len(data) // 2], 'arrived damaged'),
    ('a data package short of its last kilobyte', lambda data: data[:-1024], 'arrived damaged'),
]


def broken_download_session(checks, site_dir, out):
    """The site with its data package missing or cut short: the page says
    what went wrong with the download, not what the game then could not read."""
    for what, change, expected in BROKEN_DOWNLOADS:
        broken = Path(tempfile.mkdtemp(prefix='telmarch-site-'))
        try:
            site_copy(site_dir, broken, changed=('telmarch.data',))
            if change is None:
                (broken / 'telmarch.data').unlink()
            else:
                (broken / 'telmarch.data').write_bytes(change((site_dir / 'telmarch.data').read_bytes()))
            site = cdp.Site(broken)
            browser = cdp.Browser(800, 450)
            try:
                browser.navigate(site.url + 'index.html')
                shown = browser.wait_for("document.body.dataset.state === 'error'", 30)
                text = browser.evaluate("document.getElementById('message').textContent")
                browser.screenshot(out / ('broken_download_' + re.sub(r'\W+', '_', what) + '.png'))
                checks.check(f'{what} shows a message on the page that says so',
                             shown and expected in text and 'icon.png' not in text, text)
            finally:
                browser.close()
                site.close()
        finally:
            shutil.rmtree(broken, ignore_errors=True)


def file_session(checks, site_dir, out):
    """The page opened from the disk: it says to serve the folder, and how."""
    browser = cdp.Browser(800, 450)
    try:
        browser.navigate((site_dir.resolve() / 'index.html').as_uri())
        shown = browser.wait_for("document.body.dataset.state === 'error'", 10)
        text = browser.evaluate("document.getElementById('message').textContent")
        browser.screenshot(out / 'opened_as_file.png')
        checks.check('opened as a file, the page says to serve its folder over http and how',
                     shown and 'python3 -m http.server 8000' in text and 'http://localhost:8000/' in text and
                     f'cd "{site_dir.resolve()}/"' in text and 'Script error' not in text, text)
    finally:
        browser.close()


# Browsers in which the game can make no sound: it plays silently, with a note.
NO_SOUND = [
    ('without Web Audio', 'delete window.AudioContext; delete window.webkitAudioContext;'),
    ('whose audio cannot start',
     "window.AudioContext = function () { throw new DOMException('no audio device', 'NotSupportedError'); };"),
]


def no_sound_session(checks, site, out):
    for what, script in NO_SOUND:
        browser = cdp.Browser(800, 450)
        try:
            browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1,
                         mobile=False)
            browser.call('Page.addScriptToEvaluateOnNewDocument', source=script)
            browser.navigate(site.url + 'index.html')
            browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
            browser.press(*SPACE)
            browser.pump(3)
            note = browser.evaluate("document.getElementById('sound').hidden ? '' : "
                                    "document.getElementById('sound').textContent")
            browser.press(*SPACE)  # EASY
            browser.pump(2)
            tile = player_tile(canvas_picture(browser))
            browser.screenshot(out / ('no_sound_' + re.sub(r'\W+', '_', what) + '.png'))
            state = browser.evaluate('document.body.dataset.state')
            checks.check(f'in a browser {what} the game plays silently, and a note says so',
                         state == 'playing' and tile == (2, 6) and note.startswith('No sound'),
                         f'{state}, player at {tile}, note "{note}"')
        finally:
            browser.close()


# Holds every frame the page shows to the same frame drawn whole: after each
# frame put on the canvas (Module.onFrameShown), the game draws it afresh
# (Module._telmarch_page_full_redraw, src/platform/web/page.hpp) and the
# canvas's pixels are compared with it, within the title check's tolerance.
# The first frame that fails is kept as two pictures.
ORACLE = '''(() => {
  const oracle = {frames: 0, failed: 0, worstShare: 0, worstChannel: 0, sizes: {}, first: null,
                  shownBefore: Module.framesShown | 0};
  window.telmarchOracle = oracle;
  function asPicture(heap, pixels, width, height, pitch) {
    const copy = document.createElement('canvas');
    copy.width = width;
    copy.height = height;
    const context = copy.getContext('2d');
    const image = context.createImageData(width, height);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const from = pixels + y * pitch + 4 * x, to = 4 * (y * width + x);
        image.data[to] = heap[from];
        image.data[to + 1] = heap[from + 1];
        image.data[to + 2] = heap[from + 2];
        image.data[to + 3] = 255;
      }
    }
    context.putImageData(image, 0, 0);
    return copy.toDataURL('image/png');
  }
  Module.onFrameShown = () => {
    const place = Module._telmarch_page_full_redraw() >> 2;
    if (!place) return;
    const pixels = Module.HEAP32[place], width = Module.HEAP32[place + 1];
    const height = Module.HEAP32[place + 2], pitch = Module.HEAP32[place + 3];
    const heap = Module.HEAPU8;
    const canvas = Module.canvas;
    const size = width + 'x' + height;
    oracle.frames += 1;
    oracle.sizes[size] = (oracle.sizes[size] || 0) + 1;
    let off = width * height, worst = 255;
    if (canvas.width === width && canvas.height === height) {
      const shown = Module.SDL2.ctx.getImageData(0, 0, width, height).data;
      off = 0;
      worst = 0;
      for (let y = 0; y < height; ++y) {
        let from = pixels + y * pitch, to = 4 * y * width;
        for (let x = 0; x < width; ++x, from += 4, to += 4) {
          const d = Math.max(Math.abs(shown[to] - heap[from]), Math.abs(shown[to + 1] - heap[from + 1]),
                             Math.abs(shown[to + 2] - heap[from + 2]));
          if (d > 0) {
            off += 1;
            if (d > worst) worst = d;
          }
        }
      }
    }
    const share = off / (width * height);
    oracle.worstShare = Math.max(oracle.worstShare, share);
    oracle.worstChannel = Math.max(oracle.worstChannel, worst);
    if (worst <= %(channel)d && share <= %(share)f) return;
    oracle.failed += 1;
    if (oracle.first) return;
    oracle.first = {frame: oracle.frames, size: size, canvas: canvas.width + 'x' + canvas.height,
                    share: share, worst: worst, shown: canvas.toDataURL('image/png'),
                    redrawn: asPicture(heap, pixels, width, height, pitch)};
  };
  return true;
})()''' % {'channel': MAX_CHANNEL_DIFFERENCE, 'share': MAX_DIFFERING_SHARE}

# Three faults in the page's copy of changed areas (show_areas in
# src/platform/web/page.cpp, whose code lies in telmarch.js as written):
# the first area of each frame left out, every area copied a pixel to the
# right, and only the top half of each area put on the canvas, so the rest of
# what moved stays behind.
PLANTED = {
    'skip': ('for(var b=0;b<count;++b)', 'for(var b=1;b<count;++b)'),
    'offset': ('var to=row*width+x;', 'var to=row*width+x+1;'),
    'trail': ('SDL2.ctx.putImageData(SDL2.image,0,0,x,y,w,h)', 'SDL2.ctx.putImageData(SDL2.image,0,0,x,y,w,h>>1)'),
}

KEYS = {'Up': ARROW_UP, 'Right': ARROW_RIGHT, 'Down': ('ArrowDown', 'ArrowDown', 40),
        'Left': ('ArrowLeft', 'ArrowLeft', 37), 'space': SPACE, 'q': ('q', 'KeyQ', 81), 'e': ('e', 'KeyE', 69),
        'Escape': ESCAPE}


class PageWindow(real_game.Seen):
    """The page's canvas as the route walker of real_game.py sees a window:
    keys held through the DevTools protocol, the player found on the canvas."""

    def __init__(self, browser):
        self.browser = browser

    def hold(self, key, seconds=real_game.HOLD):
        self.browser.press(*KEYS[key], hold=seconds)

    def player_tile(self):
        return player_tile(canvas_picture(self.browser))

    def shoot(self, path):
        canvas_picture(self.browser).save(path)


def site_copy(site_dir, into, changed=()):
    """The site in a folder of its own: links to its files but those named in
    `changed`, which are copied to be changed there."""
    for entry in site_dir.iterdir():
        if entry.name in changed:
            shutil.copyfile(entry, into / entry.name)
        else:
            os.symlink(entry.resolve(), into / entry.name)


def without_enemies(site_dir, into):
    """A copy of the site whose floors hold no enemies, as real_game.py's
    --tour plays them: every ENEMY line of the data package's rooms turned
    into a comment in place, so that no file moves in the package."""
    site_copy(site_dir, into, changed=('telmarch.data',))
    script = (site_dir / 'telmarch.js').read_text()
    data = bytearray((into / 'telmarch.data').read_bytes())
    rooms = re.findall(r'"filename":"/res/lvl/[^"]+\.lvl","start":(\d+),"end":(\d+)', script)
    for start, end in rooms:
        text = bytes(data[int(start):int(end)])
        text = re.sub(rb'(^|\n)([ \t]*)ENEMY', rb'\1\2#NEMY', text)
        data[int(start):int(end)] = text
    (into / 'telmarch.data').write_bytes(bytes(data))
    return len(rooms)


def solver_routes(routes_file):
    """The level solver's routes, as `telmarch-levels solve` prints them
    (the native build's, in build/, unless TELMARCH_LEVELS names another)."""
    if routes_file:
        return real_game.read_routes(str(routes_file))
    with tempfile.NamedTemporaryFile('w+', suffix='.txt') as out:
        tool = os.environ.get('TELMARCH_LEVELS', str(SOURCE / 'build' / 'telmarch-levels'))
        subprocess.run([tool, 'solve', str(SOURCE / 'res' / 'lvl')], stdout=out, check=True)
        return real_game.read_routes(out.name)


def player_session(checks, site_dir, native_dir, routes, out, floor_shot):
    """A player's way through floor 00: out of the first room by its door,
    the key picked up, down the stair to floor 01, along the solver's route
    walked as on the desktop (real_game.walk), on floors without enemies."""
    copy = Path(tempfile.mkdtemp(prefix='telmarch-tour-'))
    try:
        rooms = without_enemies(site_dir, copy)
        site = cdp.Site(copy)
        browser = cdp.Browser(800, 450)
        try:
            browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1,
                         mobile=False)
            browser.navigate(site.url + 'index.html')
            browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
            browser.press(*SPACE)  # any key starts the game
            browser.wait_for("document.body.dataset.state === 'playing'", 10)
            browser.pump(3)
            browser.press(*SPACE)  # EASY
            browser.pump(1.6)
            window = PageWindow(browser)
            shots = out / 'player'
            shots.mkdir(exist_ok=True)
            before_exit = {}

            def keep_sidebar(floor, room, exit_to):
                if f'{floor}/{room}' not in before_exit:
                    before_exit[f'{floor}/{room}'] = canvas_picture(browser)
                    before_exit[f'{floor}/{room}'].save(shots / f'before_exit_{floor}_{room}.png')

            lost = None
            started = time.monotonic()
            try:
                real_game.walk(window, routes, str(shots), only={'00'}, before_exit=keep_sidebar,
                               over=lambda: browser.evaluate("document.body.dataset.state !== 'playing'"))
            except real_game.Lost as error:
                lost = str(error)
                window.shoot(shots / 'lost.png')
            walked = time.monotonic() - started
            first_rooms = [leg[0] for leg in routes[0][1]]
            checks.check(f'the player walks floor 00\'s route through its doors ({" > ".join(first_rooms)}), '
                         'standing where the route says in every room', lost is None,
                         lost or f'{walked:.0f} s, {rooms} rooms without their enemies')

            native_room13 = Image.open(native_dir / '00_room13.png')
            held = before_exit.get('00/room13')
            counted = difference(sidebar_key_count(held), sidebar_key_count(native_room13)) if held else None
            checks.check('the key of room13 is picked up: at the locked door the sidebar counts one',
                         counted is not None and counted[1] > 64,
                         f'the counter differs from the desktop\'s count of none by {counted[1]} at most'
                         if counted else 'the player never stood at the door')
            opened = difference(locked_door(held), locked_door(native_room13)) if held else None
            checks.check('the locked door of room13 opens for the player with the key, who goes through it',
                         opened is not None and opened[1] > 64 and '00/room03' in before_exit,
                         f'the door differs from the desktop\'s locked one by {opened[1]} at most'
                         if opened else 'the player never stood at the door')

            browser.pump(1.5)
            arrived = canvas_picture(browser)
            arrived.save(out / 'floor_01.png')
            room, entry = routes[1][1][0][:2]
            # The arrow held down the stair may walk the player a tile on, as real_game.walk allows.
            last = real_game.STEP[routes[0][1][-1][2][-1]]
            tile = player_tile(arrived)
            to_floor_01 = difference(room_only(arrived), room_only(Image.open(native_dir / f'01_{room}.png')))
            to_room03 = difference(room_only(arrived), room_only(Image.open(native_dir / '00_room03.png')))
            checks.check(f'the stair of room03 takes the player to floor 01: its first room {room}, the player on '
                         f'{entry}', tile in (entry, (entry[0] + last[0], entry[1] + last[1])) and
                         to_floor_01[0] < 0.05 and to_floor_01[0] < to_room03[0],
                         f'player at {tile}; {to_floor_01[0] * 100:.1f} % of the room differs from the desktop\'s '
                         f'{room}, {to_room03[0] * 100:.1f} % from room03')
            if floor_shot:
                browser.screenshot(floor_shot)
            errors = browser.errors()
            checks.check('no error on the console on the way', not errors, '; '.join(errors[:5]))
        finally:
            browser.close()
            site.close()
    finally:
        shutil.rmtree(copy, ignore_errors=True)


# The phone the touch sessions play on, held upright and sideways: 390 x 844
# CSS pixels at three device pixels a pixel, touch alone.
PHONES = [('upright', 390, 844), ('sideways', 844, 390)]
TOUCH_CONTROLS = ('Up', 'Down', 'Left', 'Right', 'Attack', 'Swap', 'Bomb', 'Map', 'Quit')
# The least a thumb is given to touch, in CSS pixels.
THUMB = 44

# A hash of the canvas's pixels in a box, to tell pictures of a part of it apart cheaply.
CANVAS_HASH = '''window.telmarchHash = (x, y, w, h) => {
  const d = Module.SDL2.ctx.getImageData(x, y, w, h).data;
  let a = 2166136261;
  for (let i = 0; i < d.length; i += 4) {
    a = Math.imul(a ^ d[i], 16777619);
    a = Math.imul(a ^ d[i + 1], 16777619);
    a = Math.imul(a ^ d[i + 2], 16777619);
  }
  return a >>> 0;
}; true'''

# The frame on the canvas against the same frame drawn whole (as the oracle
# compares them, once).
REDRAW_MATCHES = '''(() => {
  const place = Module._telmarch_page_full_redraw() >> 2;
  if (!place) return {same: false, detail: 'no redraw'};
  const pixels = Module.HEAP32[place], width = Module.HEAP32[place + 1];
  const height = Module.HEAP32[place + 2], pitch = Module.HEAP32[place + 3];
  const canvas = Module.canvas;
  if (canvas.width !== width || canvas.height !== height)
    return {same: false, detail: 'canvas ' + canvas.width + 'x' + canvas.height + ', redrawn ' + width + 'x' + height};
  const shown = Module.SDL2.ctx.getImageData(0, 0, width, height).data, heap = Module.HEAPU8;
  let off = 0;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const from = pixels + y * pitch + 4 * x, to = 4 * (y * width + x);
      if (Math.max(Math.abs(shown[to] - heap[from]), Math.abs(shown[to + 1] - heap[from + 1]),
                   Math.abs(shown[to + 2] - heap[from + 2])) > %(channel)d) off += 1;
    }
  return {same: off <= width * height * %(share)f, detail: width + 'x' + height + ', ' + off + ' pixels off'};
})()''' % {'channel': MAX_CHANNEL_DIFFERENCE, 'share': MAX_DIFFERING_SHARE}


def with_a_bomb(site_dir, into):
    """A copy of the site whose first lesson room has a bomb lying at (10, 1)
    for the player to pick up and lay: a stone line of room10 turned into
    the bomb's line in place, so that no file moves in the data package."""
    site_copy(site_dir, into, changed=('telmarch.data',))
    script = (site_dir / 'telmarch.js').read_text()
    data = bytearray((into / 'telmarch.data').read_bytes())
    start, end = (int(n) for n in re.search(r'"filename":"/res/lvl/00/room10\.lvl","start":(\d+),"end":(\d+)',
                                             script).groups())
    text = bytes(data[start:end])
    stone, bomb = b'ENTITY STONE 7 7', b'ITEM BOMB 10 1'
    if stone not in text:
        return False
    data[start:end] = text.replace(stone, bomb.ljust(len(stone)), 1)
    (into / 'telmarch.data').write_bytes(bytes(data))
    return True


def boxes_of(browser, labels):
    """Where each control named lies on the page, by its accessible name; None
    for a control not found or not shown."""
    return browser.evaluate('''(() => {
      const boxes = {};
      for (const label of %s) {
        const element = document.querySelector('[aria-label="' + label + '"]');
        const r = element && element.getBoundingClientRect();
        boxes[label] = r && r.width > 0 && r.height > 0 ?
          {left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height} : null;
      }
      return boxes;
    })()''' % list(labels))


def centre(box):
    return box['left'] + box['width'] / 2, box['top'] + box['height'] / 2


def touch_layout(browser, shape):
    """Whether the picture is whole and placed for the phone's shape, and the
    controls are shown where they belong, with what was found."""
    box = box_of_canvas(browser)
    controls = boxes_of(browser, TOUCH_CONTROLS + ('Fullscreen',))
    inner_w, inner_h = box['innerWidth'], box['innerHeight']
    sharp = abs(box['cssWidth'] * box['ratio'] - box['width']) < 1 and abs(box['width'] / box['height'] - 16 / 9) < 0.01
    whole = box['left'] >= -0.5 and box['top'] >= -0.5 and box['left'] + box['cssWidth'] <= inner_w + 0.5 and \
        box['top'] + box['cssHeight'] <= inner_h + 0.5
    picture = (box['left'], box['top'], box['left'] + box['cssWidth'], box['top'] + box['cssHeight'])
    problems = []
    if shape == 'upright':
        if not (abs(box['top']) < 1 and abs(box['left'] * 2 + box['cssWidth'] - inner_w) <= 2 and
                (box['width'], box['height']) == whole_tiles(inner_w, inner_h, box['ratio'])):
            problems.append('the picture is not at the top at full width (in whole tiles)')
    elif not laid_out_at_16_9(box):
        problems.append('the picture is not the largest 16:9 box, centred')
    for label, at in controls.items():
        if at is None:
            problems.append(f'no control "{label}" to be seen')
            continue
        if at['left'] < -0.5 or at['top'] < -0.5 or at['right'] > inner_w + 0.5 or at['bottom'] > inner_h + 0.5:
            problems.append(f'"{label}" is off the screen')
        # The d-pad's arms share its larger touch area (the arms' boxes are what it shows).
        if label not in ('Up', 'Down', 'Left', 'Right') and min(at['width'], at['height']) < THUMB:
            problems.append(f'"{label}" is smaller than a thumb')
        over_x = min(at['right'], picture[2]) - max(at['left'], picture[0])
        over_y = min(at['bottom'], picture[3]) - max(at['top'], picture[1])
        if shape == 'upright' and over_x > 0 and over_y > 0:
            problems.append(f'"{label}" lies over the picture')
        # Sideways the bars are narrower than a thumb's control: it may reach
        # over the picture's edge, never towards its middle.
        reach = max(at['right'] - picture[0], picture[2] - at['left']) if over_x > 0 else 0
        if shape == 'sideways' and over_x > 0 and min(at['right'] - picture[0], picture[2] - at['left']) > \
                0.16 * box['cssWidth']:
            problems.append(f'"{label}" reaches {reach:.0f} px into the picture')
    detail = (f'canvas {box["width"]}x{box["height"]} at ({box["left"]:g}, {box["top"]:g}) in {inner_w}x{inner_h}'
              + (f'; {"; ".join(problems)}' if problems else ''))
    return sharp and whole and not problems, detail


class Tiles:
    """Where the room's tiles and the sidebar's bomb counter lie on the canvas,
    and hashes of their pixels."""

    def __init__(self, browser):
        self.browser = browser
        browser.evaluate(CANVAS_HASH)
        width, height = browser.evaluate('[Module.canvas.width, Module.canvas.height]')
        self.tile = height // 9
        self.sidebar = width - 13 * self.tile
        self.width, self.height = width, height

    def hash(self, x, y, w, h):
        return self.browser.evaluate(f'telmarchHash({int(x)}, {int(y)}, {int(w)}, {int(h)})')

    def room(self, x, y, w=1, h=1):
        return self.hash(self.sidebar + x * self.tile, y * self.tile, w * self.tile, h * self.tile)

    def player(self, x, y):
        # The player's picture stands a tile and a half tall on its tile.
        return self.room(x, y - 1, 1, 2)

    def bomb_counter(self):
        return self.hash(self.sidebar * 0.55, 6.3 * self.tile, self.sidebar * 0.45, self.tile)

    def menu(self):
        # The title screen's column of difficulties.
        return self.hash(self.width * 0.12, self.height * 0.34, self.width * 0.4, self.height * 0.62)

    def looks(self, what, seconds=1.2, every=0.1):
        """The pictures of `what` seen over a while (the player's four frames of idling)."""
        seen = set()
        for _ in range(int(seconds / every)):
            seen.add(what())
            self.browser.pump(every)
        return seen


def touch_tap(browser, box, finger=2, hold=0.08):
    browser.finger_down(finger, *centre(box))
    browser.pump(hold)
    browser.finger_up(finger)


def touch_play(checks, browser, shape, out, tiles, leg):
    """The first lesson room played with the d-pad and the buttons: the
    level solver's way through it walked with taps on the d-pad up to its
    door; there a thumb slides from one direction to the next and holds the
    second while another finger strikes, swaps and lays a bomb; then through
    the door."""
    window = TouchWindow(browser)
    room, start, moves = leg[0], leg[1], leg[2]
    here = start
    try:
        # All but the last step, which goes through the door.
        for move in moves[:-1]:
            if move.isupper():
                here = real_game.step(window, here, move)
            else:
                real_game.push(window, here, move)
        lost = None
    except real_game.Lost as error:
        lost = str(error)
    checks.check(f'{shape}: taps on the d-pad walk the player along the way through {room} to its door, pushing '
                 'the stone on the way', lost is None and here == (11, 4), lost or f'player at {here}')
    if lost or here != (11, 4):
        return

    controls = boxes_of(browser, TOUCH_CONTROLS)
    pad = browser.evaluate("(() => { const r = document.getElementById('dpad').getBoundingClientRect();"
                           " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    up, left, right = centre(controls['Up']), centre(controls['Left']), centre(controls['Right'])
    here = real_game.step(window, here, 'U')
    bombs_at_start = tiles.bomb_counter()
    # Up to the wall, then the thumb rolls round the cross to the left arm
    # without lifting: along the wall over the bomb to the stones.
    # Each hold is longer than its steps need: a wall or a stone ends the walk.
    browser.finger_down(1, *up)
    browser.pump(1.0)
    radius = pad[1] - up[1]
    for angle in (110, 135, 160):
        browser.finger_move(1, pad[0] + radius * math.cos(math.radians(angle)),
                            pad[1] - radius * math.sin(math.radians(angle)))
    browser.finger_move(1, *left)
    browser.pump(1.4)
    tile = page_player_tile(browser)
    bombs_carried = tiles.bomb_counter()
    checks.check(f'{shape}: a thumb held on the d-pad walks the player up to the wall, and slid round to the left '
                 'arm walks on left over a bomb, which the sidebar counts, to the stones',
                 tile == (8, 1) and bombs_carried != bombs_at_start,
                 f'player at {tile}, bomb counter {"changed" if bombs_carried != bombs_at_start else "as before"}')
    browser.screenshot(out / f'phone_{"portrait" if shape == "upright" else "landscape"}.png')
    if tile != (8, 1):
        browser.finger_up(1)
        return

    # The thumb holds left all along: the player stands at the stone, facing it.
    stone = tiles.room(7, 1)
    sword = tiles.looks(lambda: tiles.player(8, 1))
    browser.finger_down(2, *centre(controls['Attack']))
    swing = set()
    for _ in range(12):
        swing.add(tiles.room(7, 1))
        browser.pump(0.02)
    browser.finger_up(2)
    checks.check(f'{shape}: while that thumb holds left a second finger strikes: the sword swings over the stone',
                 len(swing - {stone}) > 0, f'{len(swing - {stone})} pictures of the stone with the swing')
    browser.pump(0.3)
    touch_tap(browser, controls['Swap'])
    browser.pump(0.4)
    bow = tiles.looks(lambda: tiles.player(8, 1))
    touch_tap(browser, controls['Swap'])
    browser.pump(0.4)
    sword_again = tiles.looks(lambda: tiles.player(8, 1))
    checks.check(f'{shape}: ... and swaps: the player holds the bow, then the sword again',
                 not (bow & sword) and not (sword_again & bow) and sword_again & sword and len(sword) > 1,
                 f'{len(sword)} pictures with the sword, {len(bow)} with the bow, {len(bow & sword)} alike; '
                 f'after the second swap {len(sword_again & sword)} like the sword\'s, '
                 f'{len(sword_again & bow)} like the bow\'s')
    # The map over the room, and away again: the player's picture is gone under it meanwhile.
    touch_tap(browser, controls['Map'])
    browser.pump(0.3)
    under_map = page_player_tile(browser)
    touch_tap(browser, controls['Map'])
    browser.pump(0.3)
    after_map = page_player_tile(browser)
    checks.check(f'{shape}: ... and the Map button shows the floor\'s map over the room and takes it away again',
                 under_map is None and after_map == (8, 1), f'player seen at {under_map} under the map, then at {after_map}')
    touch_tap(browser, controls['Bomb'])
    browser.pump(0.3)
    bombs_left = tiles.bomb_counter()
    checks.check(f'{shape}: ... and lays the bomb: the sidebar counts none again', bombs_left == bombs_at_start)
    # Away from the bomb, along the wall to the corner.
    browser.finger_move(1, *right)
    browser.pump(1.4)
    here = page_player_tile(browser)
    browser.finger_up(1)
    checks.check(f'{shape}: the first thumb, down all along, slides to the right arm and walks the player away '
                 'from the bomb to the wall', here == (11, 1), f'player at {here}')
    try:
        for move in 'DDD':
            here = real_game.step(window, here, move)
        window.hold('Right')
        browser.pump(real_game.DOOR_PAUSE)
        lost = None
    except real_game.Lost as error:
        lost = str(error)
    tile = page_player_tile(browser)
    checks.check(f'{shape}: and through the door of {room} into the next room', lost is None and tile == (0, 4),
                 lost or f'player at {tile}')


# player_tile of the canvas counted in the page: a phone's canvas of millions
# of pixels is slow to fetch whole for every look the route walker takes.
PLAYER_CENTRE = '''(() => {
  const colours = new Set(%s.map(([r, g, b]) => (r << 16) | (g << 8) | b));
  const canvas = Module.canvas, tile = Math.floor(canvas.height / 9), sidebar = canvas.width - 13 * tile;
  const d = Module.SDL2.ctx.getImageData(sidebar, 0, canvas.width - sidebar, canvas.height).data;
  const width = canvas.width - sidebar;
  let x = 0, y = 0, count = 0;
  for (let i = 0, p = 0; i < d.length; i += 4, ++p) {
    if (colours.has((d[i] << 16) | (d[i + 1] << 8) | d[i + 2])) {
      x += p %% width;
      y += Math.floor(p / width);
      count += 1;
    }
  }
  return [x / count, y / count, count, tile];
})()''' % json.dumps(sorted(PLAYER_COLOURS))


def page_player_tile(browser):
    x, y, count, tile = browser.evaluate(PLAYER_CENTRE)
    if count < 20:
        return None
    # As player_tile: the colours gather about 0.22 tiles below the tile's top edge.
    return int(x // tile), int((y + tile * 0.28) // tile)


class TouchWindow(real_game.Seen):
    """The page on a phone as the route walker sees a window: its keys
    tapped on the touch controls, the player found on the canvas."""
    CONTROL = {'Up': 'Up', 'Down': 'Down', 'Left': 'Left', 'Right': 'Right', 'space': 'Attack', 'e': 'Swap',
               'q': 'Bomb'}

    def __init__(self, browser):
        self.browser = browser
        self.controls = boxes_of(browser, TOUCH_CONTROLS)

    def hold(self, key, seconds=real_game.HOLD):
        self.browser.finger_down(3, *centre(self.controls[self.CONTROL[key]]))
        self.browser.pump(seconds)
        self.browser.finger_up(3)

    def player_tile(self):
        return page_player_tile(self.browser)


def touch_session(checks, site_dir, out, routes, phones=PHONES):
    """The game on a phone, upright and sideways: started with a tap, the
    menu and the first lesson room played with the touch controls, found by
    their accessible names; upright the Quit button asks before it ends the
    game, sideways the phone is turned and turned back."""
    copy = Path(tempfile.mkdtemp(prefix='telmarch-touch-'))
    try:
        if not with_a_bomb(site_dir, copy):
            checks.check('the first lesson room can be given a bomb', False, 'no stone line at (7, 7) in room10')
            return
        site = cdp.Site(copy)
        try:
            for shape, width, height in phones:
                browser = cdp.Browser(width, height)
                try:
                    browser.phone(width, height)
                    browser.navigate(site.url + 'index.html')
                    browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
                    asked = browser.evaluate("document.getElementById('start').textContent")
                    start = browser.evaluate("(() => { const r = document.getElementById('start')"
                                             ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                             " r.top + r.height / 2]; })()")
                    browser.tap(*start)
                    playing = browser.wait_for("document.body.dataset.state === 'playing'", 10)
                    checks.check(f'{shape}: on a touch screen the start screen asks for a tap, and a tap starts '
                                 'the game', asked == 'Tap to play' and playing, f'"{asked}"')
                    browser.pump(3)
                    ok, detail = touch_layout(browser, shape)
                    checks.check(f'{shape}: the picture is whole and every control is shown, as large as a thumb, '
                                 + ('below the picture' if shape == 'upright' else 'in the bars beside it'),
                                 ok, detail)
                    controls = boxes_of(browser, TOUCH_CONTROLS)
                    if not ok or None in controls.values():
                        continue
                    tiles = Tiles(browser)
                    menu = tiles.menu()
                    touch_tap(browser, controls['Down'], finger=1)
                    browser.pump(0.6)
                    moved = tiles.menu()
                    touch_tap(browser, controls['Up'], finger=1)
                    browser.pump(0.6)
                    back = tiles.menu()
                    touch_tap(browser, controls['Attack'])
                    browser.pump(1.6)
                    tile = player_tile(canvas_picture(browser))
                    counted = page_player_tile(browser)
                    checks.check(f'{shape}: in the menu the d-pad chooses (down and up again) and Attack picks '
                                 'EASY: the first lesson room, the player on (2, 6) (as the page counts it too)',
                                 moved != menu and back == menu and tile == (2, 6) and counted == tile,
                                 f'menu {"moved" if moved != menu else "still"} and '
                                 f'{"back" if back == menu else "not back"}, player at {tile}, counted at {counted}')
                    touch_play(checks, browser, shape, out, tiles, routes[0][1][0])
                    if shape == 'upright':
                        keys_hide_session(checks, browser)
                        quit_session(checks, browser, controls)
                    else:
                        turn_session(checks, browser, width, height)
                    errors = browser.errors()
                    checks.check(f'{shape}: no error on the console', not errors, '; '.join(errors[:5]))
                finally:
                    browser.close()
        finally:
            site.close()
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def keys_hide_session(checks, browser):
    """A key or a gamepad button hides the touch controls; the next touch shows them again."""
    shown = lambda: sum(1 for at in boxes_of(browser, TOUCH_CONTROLS).values() if at)  # noqa: E731
    canvas = browser.evaluate("(() => { const r = Module.canvas.getBoundingClientRect();"
                              " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    seen = []
    browser.press('x', 'KeyX', 88)  # a key the game leaves alone
    seen.append(shown())
    browser.tap(*canvas)
    seen.append(shown())
    browser.evaluate(FAKE_PAD)
    pad_press(browser, PAD_CROSS_UP)
    browser.pump(0.2)
    seen.append(shown())
    browser.tap(*canvas)
    seen.append(shown())
    every = len(TOUCH_CONTROLS)
    checks.check('a key hides the touch controls, a touch brings them back, and so after a gamepad button',
                 seen == [0, every, 0, every], f'controls shown after the key, touch, pad, touch: {seen}')


def quit_session(checks, browser, controls):
    asking = "!document.getElementById('quit-ask').hidden"
    button = lambda name: browser.evaluate(  # noqa: E731
        f"(() => {{ const r = document.getElementById('{name}').getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
    touch_tap(browser, controls['Quit'])
    asked = browser.wait_for(asking, 2)
    browser.tap(*button('quit-no'))
    browser.pump(0.5)
    kept = browser.evaluate(f"!({asking}) && document.body.dataset.state === 'playing'")
    touch_tap(browser, controls['Quit'])
    browser.wait_for(asking, 2)
    browser.tap(*button('quit-yes'))
    ended = browser.wait_for("document.body.dataset.state === 'ended'", 5)
    checks.check('Quit asks first: "Play on" goes on with the game, "End it" ends it as Escape does',
                 asked and kept and ended, f'asked {asked}, played on {kept}, ended {ended}')


def turn_session(checks, browser, width, height):
    """The phone turned upright and back: each time the picture is laid out
    anew, whole, and every frame is the game's whole picture."""
    for shape, w, h in (('turned upright', height, width), ('turned back sideways', width, height)):
        browser.phone(w, h)
        browser.pump(1.5)
        ok, detail = touch_layout(browser, 'upright' if h > w else 'sideways')
        redraw = browser.evaluate(REDRAW_MATCHES)
        checks.check(f'{shape}: the picture is laid out anew, whole, the controls where they belong, and the canvas '
                     'shows the whole frame', ok and redraw['same'], f'{detail}; {redraw["detail"]}')


def worker_files(site_dir):
    """The files the site's service worker keeps, as make_site.py listed them."""
    found = re.search(r'const FILES = (\[.*?\]);', (site_dir / 'sw.js').read_text())
    return json.loads(found.group(1)) if found else []


# What the page's origin keeps: the names of the game's caches and how many
# files each holds.
KEPT = '''(async () => {
  const kept = {};
  for (const name of await caches.keys()) kept[name] = (await (await caches.open(name)).keys()).length;
  return kept;
})()'''


def plays_offline(browser, site, native, shot):
    """Whether the game plays with no network at all: the browser offline and the server gone."""
    site.close()
    browser.call('Network.enable')
    browser.call('Network.emulateNetworkConditions', offline=True, latency=0, downloadThroughput=-1,
                 uploadThroughput=-1)
    browser.navigate(site.url + 'index.html')
    ready = browser.wait_for("document.body.dataset.state === 'ready'", timeout=20)
    if not ready:
        browser.screenshot(shot)
        return False, 'no game: ' + browser.evaluate("document.getElementById('message') ? "
                                                     "document.getElementById('message').textContent : "
                                                     "'the browser\\'s page for no network'")
    browser.press(*SPACE)
    browser.wait_for("document.body.dataset.state === 'playing'", 10)
    browser.pump(3)
    browser.screenshot(shot)
    return compare(canvas_picture(browser), Image.open(native))


def offline_session(checks, site_dir, native, out):
    """The site kept by its service worker: after one visit every file is in
    the cache and the game plays with the network off and the server gone;
    a new version served is taken at the next visit and kept in its place.
    Served from an address that is neither https nor localhost, the page
    plays and keeps nothing."""
    folder = Path(tempfile.mkdtemp(prefix='telmarch-offline-'))
    try:
        shutil.rmtree(folder)
        shutil.copytree(site_dir, folder)
        files = worker_files(folder)
        site = cdp.Site(folder)
        browser = cdp.Browser(800, 450)
        try:
            browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1,
                         mobile=False)
            browser.navigate(site.url + 'index.html')
            browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
            kept_all = browser.wait_for(f'{KEPT}.then(kept => Object.values(kept).includes({len(files)}))', 30)
            kept = browser.evaluate(KEPT)
            checks.check(f'the first visit keeps every file of the site ({len(files)}) for play offline',
                         kept_all and len(kept) == 1 and len(files) > 10, str(kept))
            installable = browser.call('Page.getInstallabilityErrors').get('installabilityErrors', [])
            checks.check('the page can be installed (its manifest, icons and service worker as chromium asks)',
                         not installable, str(installable))
            manifest = browser.call('Page.getAppManifest')
            checks.check('the manifest names the game and asks for fullscreen and landscape',
                         not manifest.get('errors') and '"display": "fullscreen"' in manifest.get('data', '') and
                         '"orientation": "landscape"' in manifest.get('data', ''), str(manifest.get('errors')))

            plays, detail = plays_offline(browser, site, native, out / 'offline.png')
            checks.check('after that one visit, with the network off and the server gone, the page comes from the '
                         'service worker and the game plays: the title screen as on the desktop', plays, detail)

            # A new version on the server: the next visit still plays the
            # version kept, finds the new one and lets it take over.
            browser.call('Network.emulateNetworkConditions', offline=False, latency=0, downloadThroughput=-1,
                         uploadThroughput=-1)
            site = cdp.Site(folder, port=site.port)
            (folder / 'page.css').write_text((folder / 'page.css').read_text() + '\n/* the second version */\n')
            make_site.write_worker(SOURCE / 'ports' / 'web' / 'page' / 'sw.js', folder)
            browser.navigate(site.url + 'index.html')
            browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
            renewed = browser.wait_for(f'{KEPT}.then(kept => Object.keys(kept).length === 1 && '
                                       f'!Object.keys(kept).includes({json.dumps(next(iter(kept), ""))}))', 30)
            checks.check('a new version served is kept in place of the old at the next visit', renewed,
                         str(browser.evaluate(KEPT)))
            plays, detail = plays_offline(browser, site, native, out / 'offline_renewed.png')
            newest = browser.evaluate("fetch('page.css').then(r => r.text()).then(t => t.includes('the second "
                                      "version')).catch(() => false)")
            checks.check('and offline the visit after that plays the new version', plays and newest,
                         f'{"the new version" if newest else "the old version"}; {detail}')
        finally:
            browser.close()
            site.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    # An address that is neither https nor localhost (a name for 127.0.0.1).
    site = cdp.Site(site_dir)
    browser = cdp.Browser(800, 450, flags=['--host-resolver-rules=MAP telmarch.example 127.0.0.1'])
    try:
        browser.navigate(site.url.replace('127.0.0.1', 'telmarch.example') + 'index.html')
        ready = browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        browser.press(*SPACE)
        playing = browser.wait_for("document.body.dataset.state === 'playing'", 10)
        browser.pump(1)
        plain = browser.evaluate("!window.isSecureContext && !('serviceWorker' in navigator)")
        errors = browser.errors()
        checks.check('served over plain http from another machine, the page plays and keeps nothing, without an error',
                     ready and playing and plain and not errors, '; '.join(errors[:5]))
    finally:
        browser.close()
        site.close()


# The player's options as the page hands them to the game: its command line
# (ports/README.md, "The player's options in a page").
WATCH_COMMAND_LINE = '''(() => {
  const callMain = Module.callMain;
  Module.callMain = function (line) {
    window.telmarchLine = line.slice();
    return callMain.call(this, line);
  };
  return true;
})()'''


def options_session(checks, site, out):
    """The options panel on the start screen: choosing in it starts nothing,
    the choice is kept for the next visit and handed to the game as its
    command line, and the game plays with it."""
    browser = cdp.Browser(800, 450)
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.navigate(site.url + 'index.html')
        browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        summary = browser.evaluate("(() => { const r = document.querySelector('#options summary')"
                                   ".getBoundingClientRect();"
                                   " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
        browser.click(*summary)
        browser.pump(0.3)
        opened = browser.evaluate("document.getElementById('options').open && document.body.dataset.state === 'ready'")
        browser.evaluate('''(() => {
          const change = (id, set) => { const e = document.getElementById(id); set(e);
                                        e.dispatchEvent(new Event('change', {bubbles: true})); };
          change('option-speed', e => { e.value = '50'; });
          change('option-keys', e => { e.value = 'right-hand'; });
          change('option-calm', e => { e.checked = true; });
          return true;
        })()''')
        browser.screenshot(out / 'options.png')
        checks.check('the options open on the start screen without starting the game', opened)

        browser.navigate(site.url + 'index.html')
        browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        kept = browser.evaluate("[document.getElementById('option-speed').value, "
                                "document.getElementById('option-keys').value, "
                                "document.getElementById('option-calm').checked]")
        checks.check('the options chosen are kept for the next visit', kept == ['50', 'right-hand', True], str(kept))
        browser.evaluate(WATCH_COMMAND_LINE)
        browser.click(*browser.evaluate("(() => { const r = document.getElementById('start').getBoundingClientRect();"
                                        " return [r.left + r.width / 2, r.top + r.height / 2]; })()"))
        playing = browser.wait_for("document.body.dataset.state === 'playing'", 10)
        line = browser.evaluate('window.telmarchLine || null')
        checks.check('the game starts with them as its command line',
                     playing and line == ['--speed', '50', '--calm-flashes', '--keys', 'right-hand'], str(line))
        browser.pump(3)
        browser.press(*SPACE)  # EASY: Space attacks and chooses in the right hand's keys too
        browser.pump(3)
        start = player_tile(canvas_picture(browser))
        browser.press('l', 'KeyL', 76, hold=0.2)
        browser.pump(0.8)
        walked = player_tile(canvas_picture(browser))
        checks.check('and plays with them: L, the right hand\'s right, walks the player right',
                     start == (2, 6) and walked == (3, 6), f'player at {start}, then {walked}')
        errors = browser.errors()
        checks.check('no error on the console with the options', not errors, '; '.join(errors[:5]))
    finally:
        browser.close()


def fullscreen_button(browser):
    return browser.evaluate("(() => { const r = document.getElementById('fullscreen').getBoundingClientRect();"
                            " return [r.left + r.width / 2, r.top + r.height / 2]; })()")


def oracle_session(checks, site, out, routes, seconds=60, name=''):
    """A minute and more of play in changing sizes, every frame the page
    shows held to a full redraw of the same frame; after each change of size
    the canvas must be laid out anew, also on a return to an earlier size and
    on going fullscreen a second time."""
    browser = cdp.Browser(800, 600)
    # What changes the size, in order: the browser's window (as a player
    # drags it), its fullscreen (the page's button), then the page's own
    # size and pixel density (as a phone or a zoom gives them).
    window = lambda w, h: lambda: browser.set_window_size(w, h)  # noqa: E731
    metrics = lambda w, h, ratio=1: lambda: browser.call(  # noqa: E731
        'Emulation.setDeviceMetricsOverride', width=w, height=h, deviceScaleFactor=ratio, mobile=False)
    fullscreen = lambda: browser.click(*fullscreen_button(browser))  # noqa: E731
    sizes = [
        ('a window of 1280x720', window(1280, 720)),
        ('fullscreen', fullscreen),
        ('back from fullscreen', fullscreen),
        ('fullscreen a second time', fullscreen),
        ('back from fullscreen a second time', fullscreen),
        ('a window of 1920x1080', window(1920, 1080)),
        ('a window of 1280x720 again (an earlier size)', window(1280, 720)),
        ('a page of 1280x720', metrics(1280, 720)),
        ('a page of 1920x1080', metrics(1920, 1080)),
        ('a page of 1280x720 again (an earlier size)', metrics(1280, 720)),
        ('a page of 800x450', metrics(800, 450)),
        ('a page of 640x360 at two device pixels a pixel', metrics(640, 360, 2)),
        ('a page of 800x450 again (an earlier size)', metrics(800, 450)),
    ]
    try:
        browser.navigate(site.url + 'index.html')
        browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        browser.evaluate(ORACLE)
        browser.press(*SPACE)
        browser.wait_for("document.body.dataset.state === 'playing'", 10)
        started = time.monotonic()
        # The title screen: its labels fly in, the choice moves down and up.
        browser.pump(2.5)
        for key in (('ArrowDown', 'ArrowDown', 40), ARROW_UP):
            browser.press(*key)
            browser.pump(0.6)
        browser.press(*SPACE)  # EASY, and the first room
        browser.pump(1.6)
        # Floor 00's route walked blind, round and round, with a change of
        # size every few steps until the time is up.
        moves = ''.join(leg[2] for leg in routes[0][1])
        page = PageWindow(browser)
        laid_out = []
        step = 0
        while time.monotonic() - started < seconds or len(laid_out) < len(sizes):
            move = moves[step % len(moves)]
            if move == 'B':
                page.hold('q', 0.05)
            else:
                page.hold(real_game.KEY[move.upper()], real_game.HOLD if move.isupper() else real_game.PUSH_HOLD)
            browser.pump(real_game.STEP_GAP)
            step += 1
            if step % 12 == 0 and len(laid_out) < len(sizes):
                what, change = sizes[len(laid_out)]
                change()
                browser.pump(1.2)
                box = box_of_canvas(browser)
                laid_out.append((what, laid_out_at_16_9(box), box))
        played = time.monotonic() - started
        for what, ok, box in laid_out:
            checks.check(f'{name}after {what} the canvas is the largest 16:9 box in the page, sharp and centred', ok,
                         f'canvas {box["width"]}x{box["height"]} at ({box["left"]:g}, {box["top"]:g}) '
                         f'in {box["innerWidth"]}x{box["innerHeight"]}')
        report, shown = browser.evaluate('[window.telmarchOracle, Module.framesShown]')
        shown -= report['shownBefore']
        first = report.pop('first')
        if first:
            for which in ('shown', 'redrawn'):
                picture = base64.b64decode(first[which].split(',', 1)[1])
                tag = '_'.join(['oracle'] + name.split(':')[0].split())
                (out / f'{tag}_{which}.png').write_bytes(picture)
        sizes_seen = ', '.join(f'{size} ({count})' for size, count in report['sizes'].items())
        checks.check(f'{name}every frame the page showed in {played:.0f} s of play and resizes equals a full redraw '
                     'of the same frame', report['failed'] == 0 and report['frames'] == shown and shown > 0,
                     f'{report["frames"]} of {shown} frames compared, {report["failed"]} differ; '
                     f'at worst {report["worstShare"] * 100:.3f} % of the pixels, by {report["worstChannel"]}; '
                     f'sizes {sizes_seen}' +
                     (f'; first at frame {first["frame"]}, {first["size"]}, pictures in {out}' if first else ''))
        errors = browser.errors()
        checks.check(f'{name}no error on the console during the resizes', not errors, '; '.join(errors[:5]))
    finally:
        browser.close()


def planted_session(checks, site_dir, out, fault, routes):
    """The oracle session on a copy of the site with one fault planted in the
    page's copy of changed areas; the oracle must find it."""
    copy = Path(tempfile.mkdtemp(prefix='telmarch-planted-'))
    try:
        site_copy(site_dir, copy, changed=('telmarch.js',))
        script = (copy / 'telmarch.js').read_text()
        sound, faulty = PLANTED[fault]
        if script.count(sound) != 1:
            checks.check(f'the fault "{fault}" can be planted', False, f'"{sound}" found {script.count(sound)} times')
            return
        (copy / 'telmarch.js').write_text(script.replace(sound, faulty))
        site = cdp.Site(copy)
        try:
            oracle_session(checks, site, out, routes, name=f'planted {fault}: ')
        finally:
            site.close()
    finally:
        shutil.rmtree(copy, ignore_errors=True)


def console_lines(browser):
    """What the page printed with console.log so far (the game's own lines)."""
    return [' '.join(str(a.get('value', '')) for a in event['params'].get('args', []))
            for event in browser.events
            if event['method'] == 'Runtime.consoleAPICalled' and event['params'].get('type') == 'log']


def raw_deflate_link(pack):
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    return '#floor=' + base64.urlsafe_b64encode(packer.compress(pack) + packer.flush()).decode().rstrip('=')


# Links to a shared floor the page refuses, and what its message must say:
# (what, the link or how to make it from a good one, part of the message).
REFUSED_LINKS = [
    ('a good link in a browser without raw deflate', lambda good: good, 'this browser cannot unpack a shared floor'),
    ('a damaged link', lambda good: good[:len(good) // 2], 'the link is damaged'),
    ('a link with a character base64url never has', lambda good: good[:20] + '.' + good[21:], 'the link is damaged'),
    ('an oversized link', lambda good: '#floor=' + 'A' * 65537, 'the link is too long: 65537 characters'),
    ('a small link that unpacks to 4 MB', lambda good: raw_deflate_link(b'#' * (4 << 20)),
     'the link unpacks to more than the 256 KB'),
    ('a link whose floor would lie above the dungeon',
     lambda good: raw_deflate_link(b'TELMARCH FLOOR 1\nFLOOR ..\nROOM room00.lvl 11\nPLAYER 6 4\nEND\n'),
     "floor name '..' could name a folder above the floor's"),
]


def shared_session(checks, site, native_dir, out, levels_tool, floor='02'):
    """A floor shared as a link by telmarch-levels share, opened in a fresh
    page: the game starts on it alone, its stair leading out, and the menu
    leads to its first room, as the desktop draws it; links the page must
    refuse each say why on the page."""
    made = time.monotonic()
    link = subprocess.run([str(levels_tool), 'share', str(SOURCE / 'res' / 'lvl'), floor], check=True,
                          capture_output=True, text=True).stdout.strip()
    made = time.monotonic() - made
    first = next(path.stem for path in sorted((SOURCE / 'res' / 'lvl' / floor).iterdir())
                 if re.search(r'^PLAYER ', path.read_text(), re.M))
    start = tuple(int(n) for n in re.search(r'^PLAYER (\d+) (\d+)', (SOURCE / 'res' / 'lvl' / floor /
                                                                         f'{first}.lvl').read_text(), re.M).groups())
    browser = cdp.Browser(800, 450)
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        opened = time.monotonic()
        browser.navigate(site.url + 'index.html' + link)
        ready = browser.wait_for("document.body.dataset.state === 'ready'", timeout=60)
        note = browser.evaluate("(document.getElementById('shared') || {}).textContent || ''")
        rooms = len(list((SOURCE / 'res' / 'lvl' / floor).iterdir()))
        checks.check(f'a link of {len(link)} characters to floor {floor} opens on the start screen, which names it',
                     ready and note == f'A shared floor: {floor}, {rooms} rooms', note)
        stair = browser.evaluate("(() => { const found = [];"
                                 " for (const name of Module.FS.readdir('/shared/00')) {"
                                 "  if (name[0] === '.') continue;"
                                 "  const text = Module.FS.readFile('/shared/00/' + name,"
                                 " {encoding: 'utf8'});"
                                 "  for (const line of text.split('\\n')) if (line.startsWith('STAIR ')) found.push(line);"
                                 " } return found; })()")
        checks.check('the game was given the floor alone as its start floor, its stair leading out as the last '
                     'floor\'s does',
                     len(stair) == 1 and stair[0].endswith(' exit'), str(stair))
        browser.evaluate(WATCH_COMMAND_LINE)
        browser.press(*SPACE)  # any key starts the game
        playing = browser.wait_for("document.body.dataset.state === 'playing'", 10)
        line = browser.evaluate('window.telmarchLine || null')
        checks.check('the game starts with --dungeon on the shared floor', playing and line == ['--dungeon', '/shared'],
                     str(line))
        browser.pump(3)
        menu = canvas_picture(browser)
        menu.save(out / 'shared_menu.png')
        same, how = compare(menu, Image.open(native_dir / 'main_menu.png'))
        checks.check('it reaches the game\'s menu as usual, the desktop\'s title screen', same, how)
        browser.press(*SPACE)  # EASY
        browser.pump(1.6)
        arrived = canvas_picture(browser)
        arrived.save(out / f'shared_{floor}_{first}.png')
        tile = player_tile(arrived)
        to_first = difference(room_only(arrived), room_only(Image.open(native_dir / f'{floor}_{first}.png')))
        to_own = difference(room_only(arrived), room_only(Image.open(native_dir / '00_room10.png')))
        said = [text for text in console_lines(browser) if text.startswith('Shared floor')]
        checks.check(f'and then floor {floor}: the player stands on {start} in its first room {first}, as the '
                     'desktop draws it', tile == start and to_first[0] < 0.05 and to_first[0] < to_own[0] and
                     said == [f'Shared floor {floor}: {rooms} rooms'],
                     f'player at {tile}; {to_first[0] * 100:.1f} % of the room differs from the desktop\'s {first}, '
                     f'{to_own[0] * 100:.1f} % from floor 00\'s room10; the game said {said}')
        played = time.monotonic() - opened
        errors = browser.errors()
        checks.check('no error on the console with the shared floor', not errors, '; '.join(errors[:5]))
    finally:
        browser.close()
    for what, make, expected in REFUSED_LINKS:
        bad = make(link)
        browser = cdp.Browser(800, 450)
        try:
            if 'without raw deflate' in what:
                browser.call('Page.addScriptToEvaluateOnNewDocument', source='delete window.DecompressionStream;')
            browser.navigate(site.url + 'index.html' + bad)
            shown = browser.wait_for("document.body.dataset.state === 'error'", 60)
            text = browser.evaluate("document.getElementById('message').textContent")
            startable = browser.evaluate("!document.getElementById('start').hidden")
            browser.screenshot(out / ('shared_refused_' + re.sub(r'\W+', '_', what) + '.png'))
            checks.check(f'{what} ({len(bad)} characters) shows a message on the page that says why',
                         shown and not startable and text.startswith('This link to a shared floor cannot be played: ')
                         and expected in text, text)
        finally:
            browser.close()
    print(f'shared floor: link made in {made:.2f} s, played to its first room in {played:.1f} s')


# Faults planted in the page or its service worker, each for the session that
# must find it: which file, what it says and what it says instead.
PAGE_PLANTS = {
    # The d-pad keeps the direction the thumb came down on.
    'slide': ('page.js', 'if (finger.dpad) hold(finger, dpadDirection(touch.clientX, touch.clientY));', '', 'touch'),
    # A second finger lets the first one's key go.
    'one-finger': ('page.js', 'const finger = {dpad: control === dpad, holds: null};',
                   'releaseAll(); const finger = {dpad: control === dpad, holds: null};', 'touch'),
    # The page is laid out once, never again when the phone turns.
    'turn': ('page.js', "window.addEventListener('resize', function () {",
             "window.addEventListener('resize-never', function () {", 'touch'),
    # The options chosen never reach the game.
    'no-options': ('page.js', 'Module.callMain(commandLine());', 'Module.callMain([]);', 'options'),
    # The page unpacks a link without counting what comes out.
    'no-unpack-cap': ('inflate.js', 'if (total > cap) {', 'if (false) {', 'shared'),
    # The page hands the game a link of any length.
    'no-link-cap': ('share.js', 'if (text.length > most) {', 'if (false) {', 'shared'),
    # The worker keeps nothing.
    'no-cache': ('sw.js', 'return cache.addAll(FILES.map(', 'return Promise.resolve(FILES.map(', 'offline'),
}


def planted_page_session(checks, site_dir, native, out, fault, routes, levels_tool):
    name, sound, faulty, session = PAGE_PLANTS[fault]
    copy = Path(tempfile.mkdtemp(prefix='telmarch-planted-'))
    try:
        site_copy(site_dir, copy, changed=(name,))
        text = (copy / name).read_text()
        if text.count(sound) != 1:
            checks.check(f'the fault "{fault}" can be planted', False, f'"{sound}" found {text.count(sound)} times')
            return
        (copy / name).write_text(text.replace(sound, faulty))
        if session == 'touch':
            touch_session(checks, copy, out, routes)
        elif session in ('options', 'shared'):
            site = cdp.Site(copy)
            try:
                if session == 'options':
                    options_session(checks, site, out)
                else:
                    shared_session(checks, site, native.parent, out, levels_tool)
            finally:
                site.close()
        else:
            offline_session(checks, copy, native, out)
    finally:
        shutil.rmtree(copy, ignore_errors=True)


SESSIONS = ('main', 'gamepad', 'no-sound', 'options', 'shared', 'oracle', 'player', 'touch', 'offline',
            'broken-download', 'file')


def main():
    parser = argparse.ArgumentParser(description='The web page in headless chromium.')
    parser.add_argument('site', type=Path, help='the site folder make web built')
    parser.add_argument('native', type=Path, help="the desktop game's picture of the settled title screen")
    parser.add_argument('out', type=Path, help='where the pictures of each step go')
    parser.add_argument('--routes', type=Path, help='what telmarch-levels solve printed')
    parser.add_argument('--floor-shot', type=Path, help='where to keep the page on floor 01 reached')
    parser.add_argument('--plant', choices=sorted(PLANTED) + sorted(PAGE_PLANTS),
                        help='a fault for the full-redraw check, the touch or the offline session to find')
    parser.add_argument('--levels-tool', type=Path,
                        default=Path(os.environ.get('TELMARCH_LEVELS', str(SOURCE / 'build' / 'telmarch-levels'))),
                        help='the telmarch-levels that makes the shared floor\'s link')
    parser.add_argument('--only', nargs='+', choices=SESSIONS, default=SESSIONS, help='these sessions alone')
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    checks = Checks()
    started = time.monotonic()
    if args.plant in PAGE_PLANTS:
        planted_page_session(checks, args.site, args.native, args.out, args.plant, solver_routes(args.routes),
                             args.levels_tool)
        print(f'web test: {time.monotonic() - started:.0f} s, pictures in {args.out}')
        return checks.summary()
    if args.plant:
        planted_session(checks, args.site, args.out, args.plant, solver_routes(args.routes))
        print(f'web test: {time.monotonic() - started:.0f} s, pictures in {args.out}')
        return checks.summary()
    site = cdp.Site(args.site)
    try:
        if 'main' in args.only:
            main_session(checks, site, args.native, args.out)
        if 'gamepad' in args.only:
            gamepad_session(checks, site, args.out)
        if 'no-sound' in args.only:
            no_sound_session(checks, site, args.out)
        if 'options' in args.only:
            options_session(checks, site, args.out)
        if 'shared' in args.only:
            shared_session(checks, site, args.native.parent, args.out, args.levels_tool)
        if 'oracle' in args.only:
            oracle_session(checks, site, args.out, solver_routes(args.routes))
    finally:
        site.close()
    if 'player' in args.only:
        player_session(checks, args.site, args.native.parent, solver_routes(args.routes), args.out, args.floor_shot)
    if 'touch' in args.only:
        touch_session(checks, args.site, args.out, solver_routes(args.routes))
    if 'offline' in args.only:
        offline_session(checks, args.site, args.native, args.out)
    if 'broken-download' in args.only:
        broken_download_session(checks, args.site, args.out)
    if 'file' in args.only:
        file_session(checks, args.site, args.out)
    print(f'web test: {time.monotonic() - started:.0f} s, pictures in {args.out}')
    return checks.summary()


if __name__ == '__main__':
    sys.exit(main())
