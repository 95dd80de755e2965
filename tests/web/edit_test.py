#!/usr/bin/python3
"""The dungeon editor's page (edit.html) in headless chromium, over the
DevTools protocol (cdp.py), against the site folder served on 127.0.0.1.

    edit_test.py SITE_DIR OUT_DIR [--plant FAULT] [--screen PNG]

The editor opens on
the shipped floors; the keyboard places a stone that seals floor 00's first
room, and the level check's report turns red; F5 plays from there and
Escape comes back to the very same picture; Ctrl+S saves, and a reload finds
the stone kept in the browser's storage. A browser that keeps nothing is
said so on the page, and the editor still edits. The floor shared as a link
opens in a fresh game page with the stone in it. --plant breaks the page's
copy in one way, and the run must then fail; --screen keeps a picture of
the page. Ends with "N passed, N failed" and status 1 on any failure.
"""
import argparse
import base64
import io
import os
import re
import shutil
import sys
import tempfile
import time
import zipfile
from pathlib import Path

import numpy
from PIL import Image

from tests.web import cdp
from tests.xgame.checks import Checks, rgb

SOURCE = Path(__file__).resolve().parent.parent.parent
CTRL = 2
SHIFT = 8
ENTER = ('Enter', 'Enter', 13)
RIGHT = ('ArrowRight', 'ArrowRight', 39)
F5 = ('F5', 'F5', 116)
ESCAPE = ('Escape', 'Escape', 27)
SPACE = (' ', 'Space', 32)
SAVE = ('s', 'KeyS', 83)

# Floor 00's first room (room10): a plain stone on (11, 4), before the door in
# its right wall, shuts the way on to the rest of the floor.
ROOM = '/dungeon/00/room10.lvl'
STONE_AT = (11, 4)
STONE_LINE = 'ENTITY STONE 11 4'
# The keys the browser would take for itself (save the page, reload it, its
# help, the focus, scrolling) if the editor's page let it.
KEPT_KEYS = [('s', 'KeyS', 83, CTRL), ('z', 'KeyZ', 90, CTRL), ('y', 'KeyY', 89, CTRL),
             ('F1', 'F1', 112, 0), ('F1', 'F1', 112, 0), ('Tab', 'Tab', 9, 0), ('Tab', 'Tab', 9, SHIFT),
             ('PageDown', 'PageDown', 34, 0), ('PageUp', 'PageUp', 33, 0)]

WATCH_KEYS = '''(() => {
  window.telmarchKeys = [];
  window.addEventListener('keydown', (event) => window.telmarchKeys.push([event.key, event.defaultPrevented]));
  return true;
})()'''

# A browser whose storage is off, as in some embedded frames and private windows.
NO_STORAGE = '''Object.defineProperty(window, 'indexedDB', {
  get() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); }
});'''

# Faults for the run to find, each planted once in a copy of the page.
PLANTS = {
    'keys': ("      event.preventDefault();\n    }\n  }, true);", "    }\n  }, true);"),
    'store': ('Module.FS.syncfs(false, function (error) {', 'Module.FS.syncfs(true, function (error) {'),
    'no-storage-note': ("inMemory((error && error.message) || 'its storage is switched off');", ''),
    'zip-names': ("throw refusedZip('\"' + entry.name + '\" is no room file", "void ('\"' + entry.name + '\" is no room file"),
    'zip-cap': ('if (total > cap) {', 'if (false) {', 'inflate.js'),
    'recovery': ('    if (writes !== writesSeen) {', '    if (writes !== writesSeen && !Module._telmarch_page_edit_unsaved()) {'),
    'button-keys': ('tools.addEventListener(kind, function (event) { event.stopPropagation(); });', 'void kind;'),
    'share': ("new URL('index.html#floor=' + text", "new URL('index.html#floor=' + text.slice(9)"),
}


def canvas_picture(browser):
    url = browser.evaluate("document.getElementById('canvas').toDataURL('image/png')")
    return Image.open(io.BytesIO(base64.b64decode(url.split(',', 1)[1]))).convert('RGB')


def red_in_report(picture):
    """The level rules' errors are written red below the room: its pixels
    there (the editor's room takes the right two thirds, the report the
    lowest eighth of the picture)."""
    pixels = rgb(picture)
    height, width = pixels.shape[:2]
    report = pixels[int(height * 0.86):, int(width * 0.33):]
    red = (report[:, :, 0] > 180) & (report[:, :, 1] < 100) & (report[:, :, 2] < 100)
    return int(red.sum())


def differing(a, b):
    return float((numpy.abs(rgb(a) - rgb(b)).max(axis=2) > 0).mean())


def open_editor(browser, url):
    browser.navigate(url)
    editing = browser.wait_for("document.body.dataset.state === 'editing' && "
                               "Module.FS.analyzePath('/dungeon/00').exists", 60)
    browser.pump(1.5)
    return editing


MODIFIER_KEYS = ((CTRL, ('Control', 'ControlLeft', 17)), (SHIFT, ('Shift', 'ShiftLeft', 16)))


def key(browser, named, modifiers=0, hold=0.08):
    """A key as a keyboard types it: Ctrl or Shift pressed first, as SDL
    follows them by their own presses."""
    k, code, number = named
    held = 0
    for flag, (name, place, code_number) in MODIFIER_KEYS:
        if modifiers & flag:
            held |= flag
            browser.key(name, place, code_number, True, held)
    browser.key(k, code, number, True, modifiers)
    browser.pump(hold)
    browser.key(k, code, number, False, modifiers)
    for flag, (name, place, code_number) in reversed(MODIFIER_KEYS):
        if modifiers & flag:
            held &= ~flag
            browser.key(name, place, code_number, False, held)
    browser.pump(0.15)


def room_text(browser):
    return browser.evaluate(f"Module.FS.analyzePath('{ROOM}').exists ? "
                            f"Module.FS.readFile('{ROOM}', {{encoding: 'utf8'}}) : ''")


def stored(browser, timeout=10):
    """Waits until the page has stored every change it saw; the count of stores."""
    browser.wait_for('!window.telmarchEdit.storing', timeout)
    return browser.evaluate('window.telmarchEdit.stored')


def editor_session(checks, site, out, screen):
    browser = cdp.Browser(1000, 620)
    timings = {}
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=1000, height=620, deviceScaleFactor=1, mobile=False)
        began = time.monotonic()
        editing = open_editor(browser, site.url + 'edit.html')
        timings['open'] = time.monotonic() - began
        note = browser.evaluate("document.getElementById('storage').textContent")
        checks.check('edit.html opens the editor on a copy of the shipped floors, kept in the browser',
                     editing and STONE_LINE not in room_text(browser) and 'kept in this browser' in note
                     and browser.evaluate('window.telmarchEdit.persistent'), note)
        browser.evaluate(WATCH_KEYS)
        browser.evaluate("window.telmarchMark = 'the same page'")
        before = canvas_picture(browser)
        for _ in range(STONE_AT[0] - 6):
            key(browser, RIGHT)
        moved = canvas_picture(browser)
        key(browser, ENTER)
        browser.pump(1.0)
        placed = canvas_picture(browser)
        placed.save(out / 'edit_placed.png')
        checks.check('a stone placed with the keyboard before the door seals the room: the level check\'s '
                     'report turns red', red_in_report(before) == 0 and red_in_report(moved) == 0 and
                     red_in_report(placed) > 50,
                     f'red pixels in the report: {red_in_report(before)} at first, {red_in_report(moved)} '
                     f'with the cursor moved, {red_in_report(placed)} with the stone')
        key(browser, F5)
        browser.pump(2.0)
        playing = canvas_picture(browser)
        playing.save(out / 'edit_playing.png')
        key(browser, ESCAPE)
        browser.pump(1.5)
        back = canvas_picture(browser)
        checks.check('F5 plays from there, on the same page, and Escape brings back the editor\'s very picture',
                     differing(playing, placed) > 0.3 and differing(back, placed) == 0 and
                     browser.evaluate('window.telmarchMark') == 'the same page',
                     f'{differing(playing, placed) * 100:.0f} % of the picture changes in play, '
                     f'{differing(back, placed) * 100:.2f} % differs back in the editor')
        stores = stored(browser)
        key(browser, SAVE, CTRL)
        browser.pump(0.5)
        saved_text = room_text(browser)
        after_save = stored(browser)
        checks.check('Ctrl+S saves the room and the page stores it in the browser',
                     STONE_LINE in saved_text and after_save > stores,
                     f'stores {stores} before the save, {after_save} after')
        for typed in KEPT_KEYS:
            key(browser, typed[:3], typed[3])
        browser.pump(0.3)
        seen = browser.evaluate('window.telmarchKeys')
        wanted = {t[0] for t in KEPT_KEYS} | {'Enter', 'ArrowRight', 'F5', 'Escape'}
        # Ctrl and Shift alone are the browser's to see; what they go with is not.
        taken = sorted({k for k, prevented in seen if not prevented and k in wanted})
        checks.check('the browser takes none of the editor\'s keys (Ctrl+S, Ctrl+Z, Ctrl+Y, F1, F5, Tab, '
                     'Page Up, Page Down) while the editor has the focus',
                     not taken and wanted <= {k for k, _ in seen}, f'left to the browser: {taken}')
        # A key on the page's own buttons is theirs: the editor's cursor stays put.
        still = canvas_picture(browser)
        browser.evaluate("document.getElementById('download').focus()")
        key(browser, RIGHT)
        key(browser, ENTER)
        browser.pump(0.3)
        on_button = canvas_picture(browser)
        browser.evaluate("document.getElementById('canvas').focus()")
        key(browser, RIGHT)
        on_canvas = canvas_picture(browser)
        key(browser, ('ArrowLeft', 'ArrowLeft', 37))
        checks.check('keys pressed on the page\'s buttons never reach the editor; on the canvas they do',
                     differing(on_button, still) == 0 and differing(on_canvas, still) > 0,
                     f'{differing(on_button, still) * 100:.2f} % of the picture changed by keys on a button, '
                     f'{differing(on_canvas, still) * 100:.2f} % on the canvas')
        # Ctrl+Z and Ctrl+Y above undid and redid the stone; the saved room stands.
        saved_picture = canvas_picture(browser)
        began = time.monotonic()
        reopened = open_editor(browser, site.url + 'edit.html')
        timings['reload'] = time.monotonic() - began
        again = canvas_picture(browser)
        checks.check('a reload finds the stone kept: the room file and the report\'s red as left',
                     reopened and STONE_LINE in room_text(browser) and red_in_report(again) > 50 and
                     browser.evaluate('window.telmarchMark === undefined'),
                     f'red pixels in the report {red_in_report(again)} (before the reload '
                     f'{red_in_report(saved_picture)})')
        if screen:
            browser.screenshot(screen)
        recovery(checks, browser)
        link = share(checks, browser, out)
        errors = browser.errors()
        checks.check('no error on the console in the editor', not errors, '; '.join(errors[:5]))
    finally:
        browser.close()
    if link:
        shared_session(checks, site, link, out)
    print('editor page: opened in {open:.1f} s, reloaded in {reload:.1f} s'.format(**timings))


def recovery(checks, browser):
    """An edit left unsaved when the tab goes (closed, crashed, the machine
    off) is kept in the recovery copy, which the next visit offers."""
    for _ in range(STONE_AT[0] - 6):
        key(browser, RIGHT)
    stores = stored(browser)
    key(browser, ('Delete', 'Delete', 46))  # the stone goes again
    # Stored with the edit, unsaved as it is, not only at a save.
    in_storage = browser.wait_for(f'window.telmarchEdit.stored > {stores} && !window.telmarchEdit.storing', 5)
    # Gone without the question a closing tab asks with unsaved changes, as a crash goes.
    browser.evaluate('Module._telmarch_page_edit_unsaved = () => 0')
    reopened = open_editor(browser, browser.evaluate('location.href'))
    asked = canvas_picture(browser)
    kept = browser.evaluate("Module.FS.analyzePath('/dungeon/.telmarch-edit-recovery').exists")
    key(browser, ('r', 'KeyR', 82))
    browser.pump(1.0)
    restored = canvas_picture(browser)
    unsaved = browser.evaluate('Module._telmarch_page_edit_unsaved()')
    checks.check('an unsaved edit outlives the tab: the next visit offers the recovery copy, and R brings the '
                 'edit back unsaved', in_storage and reopened and kept and red_in_report(asked) > 50 and unsaved == 1 and
                 red_in_report(restored) == 0 and STONE_LINE in room_text(browser),
                 f'stored at the edit: {in_storage}; recovery copy kept: {kept}; red in the report {red_in_report(asked)} as the page opens, '
                 f'{red_in_report(restored)} restored; unsaved {unsaved}')
    # The stone back where it was, and saved, for the floor to share.
    for _ in range(STONE_AT[0] - 6):
        key(browser, RIGHT)
    key(browser, ENTER)
    key(browser, SAVE, CTRL)
    browser.pump(0.5)
    stored(browser)


def share(checks, browser, out):
    browser.evaluate("document.getElementById('share').click()")
    shown = browser.wait_for("!document.getElementById('shared').hidden", 10)
    link = browser.evaluate("document.getElementById('link').value")
    text = browser.evaluate("document.getElementById('said').textContent")
    browser.screenshot(out / 'edit_shared.png')
    checks.check('"Share this floor" makes a link to floor 00 for the game\'s page',
                 shown and '/index.html#floor=' in link and 'floor 00' in text, text)
    return link if shown else ''


def shared_session(checks, site, link, out):
    """The link opened in a fresh browser plays the floor as saved, the stone in its first room."""
    browser = cdp.Browser(800, 450)
    try:
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.navigate(link)
        browser.wait_for("['ready', 'error'].includes(document.body.dataset.state)", 60)
        ready = browser.evaluate("document.body.dataset.state === 'ready'")
        room = browser.evaluate("Module.FS.analyzePath('/shared/00/room10.lvl').exists ? "
                                "Module.FS.readFile('/shared/00/room10.lvl', {encoding: 'utf8'}) : ''")
        checks.check('a fresh game page opened on the link holds the edited floor', ready and STONE_LINE in room,
                     browser.evaluate("document.getElementById('message').textContent"))
        browser.press(*SPACE)  # any key starts the game
        browser.pump(3)
        browser.press(*SPACE)  # EASY
        browser.pump(1.6)
        picture = canvas_picture(browser)
        picture.save(out / 'edit_shared_played.png')
        tile = picture.height // 9
        left = picture.width - 13 * tile
        stone = picture.crop((left + STONE_AT[0] * tile, STONE_AT[1] * tile, left + (STONE_AT[0] + 1) * tile,
                              (STONE_AT[1] + 1) * tile))
        beside = picture.crop((left + STONE_AT[0] * tile, (STONE_AT[1] + 2) * tile, left + (STONE_AT[0] + 1) * tile,
                               (STONE_AT[1] + 3) * tile))
        checks.check('and plays it: the stone stands before the door of the first room', differing(stone, beside) > 0.5,
                     f'{differing(stone, beside) * 100:.0f} % of the stone\'s tile differs from the floor below it')
    finally:
        browser.close()


def no_storage_session(checks, site, out):
    browser = cdp.Browser(1000, 620)
    try:
        browser.call('Page.addScriptToEvaluateOnNewDocument', source=NO_STORAGE)
        editing = open_editor(browser, site.url + 'edit.html')
        note = browser.evaluate("document.getElementById('storage').textContent")
        browser.screenshot(out / 'edit_no_storage.png')
        for _ in range(STONE_AT[0] - 6):
            key(browser, RIGHT)
        key(browser, ENTER)
        key(browser, SAVE, CTRL)
        browser.pump(0.5)
        checks.check('a browser that keeps nothing: the page says so plainly, and the editor edits and saves in '
                     'memory', editing and 'keep nothing' in note and 'lost when it is closed' in note and
                     STONE_LINE in room_text(browser) and not browser.evaluate('window.telmarchEdit.persistent'),
                     note)
    finally:
        browser.close()


def zip_of(entries, method=zipfile.ZIP_DEFLATED):
    data = io.BytesIO()
    with zipfile.ZipFile(data, 'w', method) as archive:
        for name, text in entries:
            archive.writestr(name, text)
    return data.getvalue()


def lying_sizes(zipped, size):
    """The zip with every room's sizes said to be `size` bytes, in its local
    headers and its directory: a zip bomb that says it is small."""
    data = bytearray(zipped)
    for signature, offsets in ((b'PK\x03\x04', (22,)), (b'PK\x01\x02', (24,))):
        at = data.find(signature)
        while at >= 0:
            for offset in offsets:
                data[at + offset:at + offset + 4] = size.to_bytes(4, 'little')
            at = data.find(signature, at + 4)
    return bytes(data)


def hostile_zips(room):
    """(what it is, its bytes, what the page must say)."""
    bomb = zip_of([('00/room10.lvl', room + '#' * (64 << 20))])
    return [
        ('a name that climbs out of the dungeon', zip_of([('../00/room10.lvl', room)]), 'is no room file of a floor'),
        ('an absolute name', zip_of([('/00/room10.lvl', room)]), 'is no room file of a floor'),
        ('a name with a backslash', zip_of([('00\\room10.lvl', room)]), 'is no room file of a floor'),
        ('a floor named as the dungeon\'s pictures', zip_of([('img/room10.lvl', room)]), "'img' is no floor"),
        ('a room below a folder of a floor', zip_of([('00/deeper/room10.lvl', room)]), 'is no room file of a floor'),
        ('a zip bomb that says its size', bomb, 'more than 1024 KB'),
        ('a zip bomb that says it is small', lying_sizes(bomb, len(room)), 'a zip bomb?'),
        ('a zip larger than a dungeon may be', zip_of([('00/room10.lvl', os.urandom(5 << 20))], zipfile.ZIP_STORED),
         'a dungeon\'s zip may be'),
        ('a room the game\'s reader turns down', zip_of([('00/room10.lvl', room + 'PLAYER 3\n')]),
         'room 00/room10.lvl cannot be read'),
        ('no zip at all', b'not a zip' * 100, 'it is no zip'),
    ]


def choose_file(browser, path):
    document = browser.call('DOM.getDocument')['root']['nodeId']
    node = browser.call('DOM.querySelector', nodeId=document, selector='#open')['nodeId']
    browser.evaluate('window.telmarchEdit.opened = null')
    browser.call('DOM.setFileInputFiles', files=[str(path)], nodeId=node)
    browser.wait_for('window.telmarchEdit.opened !== null', 30)
    return browser.evaluate('window.telmarchEdit.opened'), browser.evaluate("document.getElementById('said').textContent")


DUNGEON_FILES = '''(() => {
  const found = {};
  for (const floor of Module.FS.readdir('/dungeon')) {
    if (floor[0] === '.' || !Module.FS.isDir(Module.FS.stat('/dungeon/' + floor).mode)) continue;
    for (const room of Module.FS.readdir('/dungeon/' + floor)) {
      if (room[0] !== '.') found[floor + '/' + room] = Module.FS.readFile('/dungeon/' + floor + '/' + room,
                                                                         {encoding: 'utf8'});
    }
  }
  return found;
})()'''


def zip_session(checks, site, out):
    """Download the dungeon as a zip, open it again changed, and refuse hostile zips unchanged."""
    shipped = {f'{path.parent.name}/{path.name}': path.read_text() for path in (SOURCE / 'res' / 'lvl').glob('*/*')}
    browser = cdp.Browser(1000, 620)
    folder = Path(tempfile.mkdtemp(prefix='telmarch-edit-zips-'))
    try:
        open_editor(browser, site.url + 'edit.html')
        browser.call('Browser.setDownloadBehavior', behavior='allow', downloadPath=str(folder))
        browser.evaluate("document.getElementById('download').click()")
        deadline = time.monotonic() + 20
        while not (folder / 'dungeon.zip').is_file() and time.monotonic() < deadline:
            browser.pump(0.2)
        browser.pump(0.5)
        with zipfile.ZipFile(folder / 'dungeon.zip') as archive:
            downloaded = {name: archive.read(name).decode() for name in archive.namelist()}
            damaged = archive.testzip()
        checks.check('the dungeon downloads as a zip of every room file, byte for byte',
                     downloaded == shipped and damaged is None,
                     f'{len(downloaded)} rooms in the zip, {len(shipped)} shipped')
        before = browser.evaluate(DUNGEON_FILES)
        for what, data, expected in hostile_zips(shipped['00/room10.lvl']):
            path = folder / (re.sub(r'\W+', '_', what) + '.zip')
            path.write_bytes(data)
            began = time.monotonic()
            opened, said = choose_file(browser, path)
            took = time.monotonic() - began
            unchanged = browser.evaluate(DUNGEON_FILES) == before and \
                not browser.evaluate("Module.FS.analyzePath('/opened').exists")
            checks.check(f'{what} ({len(data) // 1024} KB) is refused, says why and changes nothing',
                         opened == 'refused' and expected in said and unchanged and
                         browser.evaluate("document.body.dataset.state === 'editing'"),
                         f'{said} ({took:.1f} s)')
        browser.screenshot(out / 'edit_zip_refused.png')
        changed = dict(downloaded)
        changed['00/room10.lvl'] += STONE_LINE + '\n'
        path = folder / 'changed.zip'
        path.write_bytes(zip_of(sorted(changed.items())))
        opened, said = choose_file(browser, path)
        browser.pump(1.0)
        now = browser.evaluate(DUNGEON_FILES)
        checks.check('a zip of the dungeon with a stone added opens in the editor: its rooms replace the dungeon\'s '
                     'and the report turns red', opened == 'yes' and now == changed and
                     red_in_report(canvas_picture(browser)) > 50, said)
        errors = browser.errors()
        checks.check('no error on the console with the zips', not errors, '; '.join(errors[:5]))
    finally:
        browser.close()
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description='The dungeon editor\'s page in headless chromium.')
    parser.add_argument('site', type=Path)
    parser.add_argument('out', type=Path)
    parser.add_argument('--plant', choices=sorted(PLANTS))
    parser.add_argument('--screen', type=Path, help='keep a picture of the editor\'s page here')
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    checks = Checks()
    began = time.monotonic()
    with tempfile.TemporaryDirectory(prefix='telmarch-edit-site-') as copy:
        folder = args.site
        if args.plant:
            folder = Path(copy) / 'site'
            shutil.copytree(args.site, folder)
            # A fault lies in edit.js unless it names the file it lies in.
            old, new, *where = PLANTS[args.plant]
            page = folder / (where[0] if where else 'edit.js')
            text = page.read_text()
            if old not in text:
                raise SystemExit(f'the fault {args.plant} has no place in {page.name}')
            page.write_text(text.replace(old, new, 1))
        site = cdp.Site(folder)
        try:
            editor_session(checks, site, args.out, args.screen)
            no_storage_session(checks, site, args.out)
            zip_session(checks, site, args.out)
        finally:
            site.close()
    print(f'editor page tests: {time.monotonic() - began:.0f} s')
    return checks.summary()


if __name__ == '__main__':
    sys.exit(main())
