#!/usr/bin/python3
"""The web page in a real browser: Debian's chromium, headless, driven over
the DevTools protocol (cdp.py), against the site folder served on 127.0.0.1.

    web_test.py SITE_DIR NATIVE_TITLE_PNG OUT_DIR

NATIVE_TITLE_PNG is the desktop game's offscreen picture of the settled title
screen at 800 x 450 (telmarch_screenshots). Pictures of each step go to
OUT_DIR. Ends with "N passed, N failed" and status 1 on any failure.
"""
import argparse
import base64
import io
import os
import shutil
import sys
import tempfile
import time
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parent))
sys.path.insert(0, str(Path(__file__).resolve().parent.parent / 'xgame'))
import cdp  # noqa: E402
from checks import Checks, difference, player_centre  # noqa: E402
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


def player_tile(picture):
    """The room tile the player stands on, or None when the player is not there."""
    height, width = picture.height, picture.width
    tile = height // 9
    sidebar = width - 13 * tile
    centre = player_centre(picture.crop((sidebar, 0, width, height)))
    if centre is None:
        return None
    # The picture stands 1.5 tiles tall on its tile; these colours gather
    # about 0.22 tiles below the tile's top edge.
    return int(centre[0] // tile), int((centre[1] + tile * 0.28) // tile)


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


def laid_out_at_16_9(box):
    """The canvas is the largest 16:9 box in the window, centred, at one canvas pixel per device pixel."""
    ratio = box['width'] / box['height']
    fits = box['cssWidth'] <= box['innerWidth'] + 0.5 and box['cssHeight'] <= box['innerHeight'] + 0.5
    fills = box['cssWidth'] >= box['innerWidth'] - 2 or box['cssHeight'] >= box['innerHeight'] - 2
    centred = (abs(box['left'] * 2 + box['cssWidth'] - box['innerWidth']) <= 2 and
               abs(box['top'] * 2 + box['cssHeight'] - box['innerHeight']) <= 2)
    sharp = abs(box['cssWidth'] * box['ratio'] - box['width']) < 1
    return abs(ratio - 16 / 9) < 0.01 and fits and fills and centred and sharp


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


def missing_data_session(checks, site_dir, out):
    """The site without its data package: the page says what went wrong."""
    broken = Path(tempfile.mkdtemp(prefix='telmarch-site-'))
    try:
        for entry in site_dir.iterdir():
            if entry.name != 'telmarch.data':
                os.symlink(entry.resolve(), broken / entry.name)
        site = cdp.Site(broken)
        browser = cdp.Browser(800, 450)
        try:
            browser.navigate(site.url + 'index.html')
            shown = browser.wait_for("document.body.dataset.state === 'error'", 30)
            text = browser.evaluate("document.getElementById('message').textContent")
            browser.screenshot(out / 'missing_data.png')
            checks.check('a missing data package shows a message on the page',
                         shown and 'could not be downloaded' in text, text)
        finally:
            browser.close()
            site.close()
    finally:
        shutil.rmtree(broken, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description='The web page in headless chromium.')
    parser.add_argument('site', type=Path, help='the site folder make web built')
    parser.add_argument('native', type=Path, help="the desktop game's picture of the settled title screen")
    parser.add_argument('out', type=Path, help='where the pictures of each step go')
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    checks = Checks()
    started = time.monotonic()
    site = cdp.Site(args.site)
    try:
        main_session(checks, site, args.native, args.out)
        gamepad_session(checks, site, args.out)
    finally:
        site.close()
    missing_data_session(checks, args.site, args.out)
    print(f'web test: {time.monotonic() - started:.0f} s, pictures in {args.out}')
    return checks.summary()


if __name__ == '__main__':
    sys.exit(main())
