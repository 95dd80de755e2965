"""A small client of Chromium's DevTools protocol: starts Debian's chromium
headless with a profile of its own, talks to one page over a websocket, and
keeps every console message and uncaught exception the page reports.
"""
import base64
import http.server
import json
import shutil
import socketserver
import subprocess
import tempfile
import threading
import time
import urllib.request
from pathlib import Path

import websocket

CHROMIUM = '/usr/bin/chromium'
# Nothing but the page: no updates, sync, first-run screens or network chatter.
FLAGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--mute-audio', '--remote-debugging-port=0', '--remote-allow-origins=*']


class Site:
    """Serves a folder on 127.0.0.1 at a free port (or the port given, to serve
    the same address again), quietly, with the right type for .wasm."""

    def __init__(self, folder, port=0):
        folder = str(folder)

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{'.wasm': 'application/wasm', '.data': 'application/octet-stream',
                                     '.js': 'text/javascript'})

            def __init__(self, *args, **kwargs):
                super().__init__(*args, directory=folder, **kwargs)

            def log_message(self, *args):
                pass

        socketserver.ThreadingTCPServer.allow_reuse_address = True
        self.server = socketserver.ThreadingTCPServer(('127.0.0.1', port), Handler)
        self.port = self.server.server_address[1]
        self.server.daemon_threads = True
        self.url = f'http://127.0.0.1:{self.server.server_address[1]}/'
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """One headless chromium and its first page."""

    def __init__(self, width=800, height=450, flags=()):
        self.profile = tempfile.mkdtemp(prefix='telmarch-chromium-')
        self.process = subprocess.Popen(
            [CHROMIUM, *FLAGS, *flags, f'--user-data-dir={self.profile}', f'--window-size={width},{height}',
             'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port = self._wait_for_port()
        targets = json.load(urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list', timeout=10))
        page = next(t for t in targets if t['type'] == 'page')
        self.target_id = page['id']
        self.socket = websocket.create_connection(page['webSocketDebuggerUrl'], timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call('Runtime.enable')
        self.call('Log.enable')
        self.call('Page.enable')

    def _wait_for_port(self):
        active = Path(self.profile) / 'DevToolsActivePort'
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if active.is_file():
                lines = active.read_text().split('\n')
                if lines and lines[0].strip():
                    return int(lines[0])
            if self.process.poll() is not None:
                raise RuntimeError(f'chromium ended at start with status {self.process.returncode}')
            time.sleep(0.1)
        raise RuntimeError('chromium opened no DevTools port within 30 s')

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get('id') == ident:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def pump(self, seconds):
        """Takes in the page's events for this long, letting it run."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            self.socket.settimeout(left)
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                return
            finally:
                self.socket.settimeout(30)
            if 'method' in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, timeout=30, step=0.1):
        """Waits until the expression is true in the page; returns whether it became so."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            try:
                if self.evaluate(expression):
                    return True
            except RuntimeError:
                pass  # a page still on its way has no document to ask yet
            self.pump(step)
        return False

    def navigate(self, url):
        self.call('Page.navigate', url=url)

    def errors(self):
        """Every console error and uncaught exception so far, as text."""
        found = []
        for event in self.events:
            method, params = event['method'], event.get('params', {})
            if method == 'Runtime.consoleAPICalled' and params.get('type') == 'error':
                found.append('console.error: ' + ' '.join(str(a.get('value', a.get('description', '')))
                                                         for a in params.get('args', [])))
            elif method == 'Runtime.exceptionThrown':
                details = params.get('exceptionDetails', {})
                found.append('exception: ' + details.get('exception', {}).get('description', details.get('text', '')))
            elif method == 'Log.entryAdded' and params.get('entry', {}).get('level') == 'error':
                entry = params['entry']
                found.append(f'log: {entry.get("text")} {entry.get("url", "")}')
        return found

    def key(self, key, code, key_code, down=True, modifiers=0):
        kind = 'keyDown' if down else 'keyUp'
        params = dict(type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code, modifiers=modifiers)
        if down and len(key) == 1:
            params['text'] = key
        self.call('Input.dispatchKeyEvent', **params)

    def press(self, key, code, key_code, hold=0.12):
        self.key(key, code, key_code, True)
        self.pump(hold)
        self.key(key, code, key_code, False)

    def click(self, x, y):
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left', clickCount=1)

    def phone(self, width, height, ratio=3):
        """The page as a phone shows it: this size in CSS pixels, `ratio`
        device pixels a pixel, touch alone, upright or sideways by its shape."""
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=ratio,
                  mobile=True, screenOrientation={'type': 'portraitPrimary' if height > width else
                                                  'landscapePrimary', 'angle': 0 if height > width else 90})
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    # Fingers on a touch screen, by number. A finger down or moving is sent
    # with every finger still down, as a screen reports them, and the browser
    # finds the one that changed; a finger lifted is sent alone.
    def _touch(self, kind, fingers):
        points = [{'x': x, 'y': y, 'id': finger, 'radiusX': 4, 'radiusY': 4, 'force': 1}
                  for finger, (x, y) in sorted(fingers.items())]
        self.call('Input.dispatchTouchEvent', type=kind, touchPoints=points)

    def finger_down(self, finger, x, y):
        self.fingers = getattr(self, 'fingers', {})
        self.fingers[finger] = (x, y)
        self._touch('touchStart', self.fingers)

    def finger_move(self, finger, x, y):
        self.fingers[finger] = (x, y)
        self._touch('touchMove', self.fingers)

    def finger_up(self, finger):
        self._touch('touchEnd', {finger: self.fingers.pop(finger)})

    def tap(self, x, y, hold=0.08):
        self.finger_down(99, x, y)
        self.pump(hold)
        self.finger_up(99)

    def screenshot(self, path=None):
        data = base64.b64decode(self.call('Page.captureScreenshot', format='png')['data'])
        if path:
            Path(path).write_bytes(data)
        return data

    def set_window_size(self, width, height):
        window = self.call('Browser.getWindowForTarget', targetId=self.target_id)['windowId']
        self.call('Browser.setWindowBounds', windowId=window, bounds={'width': width, 'height': height})

    def close(self):
        try:
            self.socket.close()
        except Exception:
            pass
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)
