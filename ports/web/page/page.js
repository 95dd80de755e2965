// The page around the game: loading, the start screen that lets sound start,
// the canvas's size and fullscreen, keys that must not scroll, and messages
// when something goes wrong. Every address is relative, so the folder works
// from any static host.
'use strict';

(function () {
  const body = document.body;
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const bar = document.getElementById('bar');
  const status = document.getElementById('status');
  const start = document.getElementById('start');
  const message = document.getElementById('message');
  const fullscreenButton = document.getElementById('fullscreen');
  const soundNote = document.getElementById('sound');

  let started = false;
  let lastLine = '';

  function setState(state) { body.dataset.state = state; }

  // A message, and under it the lines to type when there is something to type.
  function showMessage(text, lines) {
    start.hidden = true;
    document.getElementById('options').hidden = true;
    document.getElementById('loading').hidden = true;
    message.hidden = false;
    message.textContent = text;
    if (lines) {
      const code = document.createElement('pre');
      code.textContent = lines;
      message.appendChild(code);
    }
  }

  function fail(text, lines) {
    if (body.dataset.state === 'error') return;
    setState('error');
    showMessage(text, lines);
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('This browser cannot run WebAssembly, which the game needs. ' +
         'A current Firefox, Chrome, Edge or Safari can, unless WebAssembly is switched off.');
    return;
  }

  // A page opened from a file may load no other file (the browser blocks
  // it), so the game must come from a web server, which any folder can be.
  if (location.protocol === 'file:') {
    const folder = decodeURIComponent(location.pathname.replace(/\/[^/]*$/, '/'))
      .replace(/^\/([A-Za-z]:)/, '$1');
    fail('This page was opened as a file, and browsers let such a page load nothing more: the game must come ' +
         'from a web server. Any will do; with Python, in a terminal, serve this folder and open ' +
         'http://localhost:8000/ in the browser:',
         'cd "' + folder + '"\npython3 -m http.server 8000');
    return;
  }

  // The largest 16:9 box in the window, in device pixels, so that the picture
  // is drawn for every pixel of a high-density screen, and in whole tiles:
  // 16 by 9 of them (the room's 13 and the sidebar's 3), since a picture of
  // any other size shows strips of the fill colour beside the sidebar and
  // below the room. The game answers with its own resize rules and the
  // canvas takes the size it chose.
  function layout() {
    placeControls();
    if (!started || !Module._telmarch_page_resized) return;
    const ratio = window.devicePixelRatio || 1;
    const box = pictureBox();
    const tile = Math.max(1, Math.min(Math.floor(box.width * ratio / 16), Math.floor(box.height * ratio / 9)));
    Module._telmarch_page_resized(16 * tile, 9 * tile);
  }
  function pictureBox() {
    let width = window.innerWidth;
    let height = Math.floor(width * 9 / 16);
    if (height > window.innerHeight) {
      height = window.innerHeight;
      width = Math.floor(height * 16 / 9);
    }
    return {width: width, height: height};
  }

  let shownWidth = 0;
  let shownHeight = 0;
  let shownRatio = 0;
  function followCanvas() {
    const ratio = window.devicePixelRatio || 1;
    if (canvas.width !== shownWidth || canvas.height !== shownHeight || ratio !== shownRatio) {
      shownWidth = canvas.width;
      shownHeight = canvas.height;
      shownRatio = ratio;
      canvas.style.width = (shownWidth / ratio) + 'px';
      canvas.style.height = (shownHeight / ratio) + 'px';
    }
    if (!soundNote.hidden && audioContext() && audioContext().state === 'running') soundNote.hidden = true;
    if (body.dataset.touch === 'on' && padButtonHeld()) showTouch(false);
    if (started) requestAnimationFrame(followCanvas);
  }

  let layoutPending = false;
  window.addEventListener('resize', function () {
    // After the frame already on its way, so the game sees one wish per resize.
    if (layoutPending) return;
    layoutPending = true;
    requestAnimationFrame(function () { layoutPending = false; layout(); });
  });

  function fullscreenElement() { return document.fullscreenElement || document.webkitFullscreenElement; }
  function toggleFullscreen() {
    const root = document.documentElement;
    if (fullscreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(function () {});
    } else if (root.webkitRequestFullscreen) {
      root.webkitRequestFullscreen();
    }
  }

  // The options for players who need them (ports/README.md, "The player's
  // options in a page"), kept between visits. The game takes them as its
  // command line when it starts; 100 % speed and the usual keys are what
  // it does without.
  const options = document.getElementById('options');
  const speedChoice = document.getElementById('option-speed');
  const keysChoice = document.getElementById('option-keys');
  const calmChoice = document.getElementById('option-calm');
  const OPTIONS_KEPT = 'telmarch.options';
  function keptOptions() {
    try {
      return JSON.parse(localStorage.getItem(OPTIONS_KEPT)) || {};
    } catch (error) {
      return {};  // storage switched off, or something else stored there
    }
  }
  function chosen(select, value) {
    if (Array.prototype.some.call(select.options, function (option) { return option.value === value; })) {
      select.value = value;
    }
  }
  (function () {
    const kept = keptOptions();
    chosen(speedChoice, String(kept.speed || '100'));
    chosen(keysChoice, kept.keys || '');
    calmChoice.checked = kept.calm === true;
  }());
  options.addEventListener('change', function () {
    try {
      localStorage.setItem(OPTIONS_KEPT, JSON.stringify(
        {speed: speedChoice.value, keys: keysChoice.value, calm: calmChoice.checked}));
    } catch (error) {
      // Not kept: the choice still holds for this visit.
    }
  });
  function commandLine() {
    const line = [];
    if (speedChoice.value !== '100') line.push('--speed', speedChoice.value);
    if (calmChoice.checked) line.push('--calm-flashes');
    if (keysChoice.value) line.push('--keys', keysChoice.value);
    return line.concat(window.telmarchShare ? window.telmarchShare.commandLine() : []);
  }

  const NO_SCROLL = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'Spacebar',
                             'PageUp', 'PageDown', 'Home', 'End']);
  // Captured before the game's own listener: fullscreen is the page's (the
  // bars and the canvas together), and keys that scroll a page do not here.
  window.addEventListener('keydown', function (event) {
    const enter = event.key === 'Enter' && event.altKey;
    if (event.key === 'F11' || enter) {
      event.preventDefault();
      event.stopImmediatePropagation();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    if (NO_SCROLL.has(event.key) && !options.contains(event.target)) event.preventDefault();
    // A player at the keys needs no controls on the screen.
    if (event.isTrusted && !quitAsk.contains(event.target)) showTouch(false);
    // The game uses no function key and no shortcut; the browser's own
    // (reload, zoom, developer tools) stay the browser's.
    if (/^F\d+$/.test(event.key) || event.ctrlKey || event.metaKey) event.stopImmediatePropagation();
  }, true);
  window.addEventListener('keyup', function (event) {
    if (event.key === 'F11' || (event.key === 'Enter' && event.altKey)) event.stopImmediatePropagation();
  }, true);

  fullscreenButton.addEventListener('mousedown', function (event) { event.preventDefault(); });
  fullscreenButton.addEventListener('click', function () { toggleFullscreen(); canvas.focus(); });
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The touch controls. Each stands for one key of the game and reaches it
  // as that key would (telmarch_page_key, src/platform/web/page.cpp), by its
  // SDL scancode, the key's USB usage number; every rule stays the game's.
  const KEY = {up: 82, down: 81, left: 80, right: 79, attack: 44, swap: 8, bomb: 20, map: 16, quit: 41};
  const dpad = document.getElementById('dpad');
  const quitButton = document.getElementById('quit');
  const quitAsk = document.getElementById('quit-ask');
  const directions = {};
  for (const arm of dpad.querySelectorAll('[data-direction]')) directions[arm.dataset.direction] = arm;

  function sendKey(code, pressed) {
    if (started && Module._telmarch_page_key) Module._telmarch_page_key(code, pressed ? 1 : 0);
  }

  // Shown on a touch screen from the start and after every touch; hidden as
  // soon as a key or a gamepad button is pressed, until the next touch.
  function showTouch(on) {
    const state = on ? 'on' : 'off';
    if (body.dataset.touch === state) return;
    body.dataset.touch = state;
    if (!on) {
      releaseAll();
      quitAsk.hidden = true;
    }
    layout();
  }

  // What each finger on a control holds, by the touch's identifier: the
  // d-pad's finger holds the direction it is over now, so a thumb slides
  // from one direction to the next without lifting; a button's finger holds
  // its key until it lifts, wherever it slides.
  const fingers = new Map();

  function dpadDirection(x, y) {
    const r = dpad.getBoundingClientRect();
    const dx = x - (r.left + r.width / 2);
    const dy = y - (r.top + r.height / 2);
    // The middle holds no direction, so a thumb resting there walks nowhere.
    if (Math.hypot(dx, dy) < r.width * 0.1) return null;
    if (Math.abs(dx) > Math.abs(dy)) return dx > 0 ? 'right' : 'left';
    return dy > 0 ? 'down' : 'up';
  }
  // A key is pressed when the first finger comes to it and let go when the
  // last one leaves it; the control shows it is held meanwhile.
  function holders(what) {
    let count = 0;
    for (const finger of fingers.values()) if (finger.holds === what) count += 1;
    return count;
  }
  function hold(finger, what) {
    if (finger.holds === what) return;
    const held = finger.holds;
    finger.holds = what;
    if (held && holders(held) === 0) {
      sendKey(KEY[held], false);
      (directions[held] || document.getElementById(held)).classList.remove('held');
    }
    if (what && holders(what) === 1) {
      sendKey(KEY[what], true);
      (directions[what] || document.getElementById(what)).classList.add('held');
    }
  }
  function releaseAll() {
    for (const finger of fingers.values()) hold(finger, null);
    fingers.clear();
  }

  function onTouchStart(event) {
    showTouch(true);
    if (!started || !quitAsk.hidden) return;
    for (const touch of event.changedTouches) {
      const control = touch.target.closest && touch.target.closest('.control');
      if (!control) continue;
      event.preventDefault();
      const finger = {dpad: control === dpad, holds: null};
      fingers.set(touch.identifier, finger);
      hold(finger, finger.dpad ? dpadDirection(touch.clientX, touch.clientY) : control.id);
    }
  }
  function onTouchMove(event) {
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger) continue;
      event.preventDefault();
      if (finger.dpad) hold(finger, dpadDirection(touch.clientX, touch.clientY));
    }
  }
  function onTouchEnd(event) {
    for (const touch of event.changedTouches) {
      const finger = fingers.get(touch.identifier);
      if (!finger) continue;
      event.preventDefault();
      hold(finger, null);
      fingers.delete(touch.identifier);
    }
  }
  // Captured on the window, so a touch anywhere brings the controls back and
  // a finger that slides off its control is still followed.
  window.addEventListener('touchstart', onTouchStart, {capture: true, passive: false});
  window.addEventListener('touchmove', onTouchMove, {capture: true, passive: false});
  window.addEventListener('touchend', onTouchEnd, {capture: true, passive: false});
  window.addEventListener('touchcancel', onTouchEnd, {capture: true, passive: false});
  // Leaving the page lets every finger go, as SDL lets the keys go.
  window.addEventListener('blur', releaseAll);

  // Quit stands in for Escape, but a thumb can hit it by mistake: it asks first.
  quitButton.addEventListener('click', function () {
    releaseAll();
    quitAsk.hidden = false;
  });
  document.getElementById('quit-no').addEventListener('click', function () {
    quitAsk.hidden = true;
    canvas.focus();
  });
  document.getElementById('quit-yes').addEventListener('click', function () {
    quitAsk.hidden = true;
    canvas.focus();
    sendKey(KEY.quit, true);
    sendKey(KEY.quit, false);
  });

  // The picture and the controls for the page's shape, on a touch screen:
  // where the 16:9 picture leaves more room below than beside it (a phone
  // held upright, a 4:3 tablet) the picture at the top at full width and the
  // controls below it; otherwise (a phone held sideways) the picture in the
  // middle and the controls in the bars beside it, reaching over the picture
  // only as far as a thumb needs.
  function placeControls() {
    const width = window.innerWidth;
    const height = window.innerHeight;
    const picture = pictureBox();
    const below = height - picture.height >= width - picture.width;
    body.dataset.room = below ? 'below' : 'beside';
    if (body.dataset.touch !== 'on') {
      fullscreenButton.style.left = fullscreenButton.style.top = '';
      return;
    }
    const place = function (element, x, y, size) {
      element.style.left = Math.round(x - size / 2) + 'px';
      element.style.top = Math.round(y - size / 2) + 'px';
      element.style.setProperty('--size', Math.round(size) + 'px');
    };
    if (below) {
      // The room below the picture; the thumbs rest in its lower part.
      const top = picture.height;
      const room = height - top;
      const pad = Math.min(190, width * 0.46, room * 0.8);
      const button = Math.min(88, width * 0.2);
      const y = top + Math.max(room * 0.55, room - pad / 2 - 24);
      place(dpad, 16 + pad / 2, y, pad);
      place(document.getElementById('attack'), width - 16 - button / 2, y, button);
      place(document.getElementById('swap'), width - 16 - button * 1.5, y - button * 0.75, button);
      place(document.getElementById('bomb'), width - 16 - button * 1.5, y + button * 0.75, button);
      place(quitButton, width - 28, top + 28, 44);
      place(fullscreenButton, 28, top + 28, 44);
      place(document.getElementById('map'), width / 2, top + 32, 56);
    } else {
      const bar = (width - picture.width) / 2;
      const top = (height - picture.height) / 2;
      const pad = Math.min(150, height * 0.4);
      const button = Math.min(84, height * 0.22);
      const left = Math.max(bar / 2, pad / 2 + 4);
      const right = width - Math.max(bar / 2, button / 2 + 4);
      place(dpad, left, height - pad / 2 - Math.max(12, height * 0.06), pad);
      place(document.getElementById('attack'), right, height - button * 0.6 - 12, button);
      place(document.getElementById('swap'), right, height - button * 1.6 - 18, button);
      place(document.getElementById('bomb'), right, height - button * 2.6 - 24, button);
      place(quitButton, Math.max(bar / 2, 26), top + 26, 44);
      place(fullscreenButton, width - Math.max(bar / 2, 26), top + 26, 44);
      place(document.getElementById('map'), Math.max(bar / 2, 30), top + 92, 56);
    }
  }
  showTouch(navigator.maxTouchPoints > 0 || 'ontouchstart' in window);

  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }

  // Why this browser can give the game no sound, or '' when it can. A browser
  // without Web Audio, or whose audio cannot start (switched off, no device),
  // lets the game play silently, as a desktop without sound does: SDL then
  // finds no audio. (It would make its own AudioContext and stop the game on
  // the failure, so it is shown none.)
  function whyNoSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (typeof Context !== 'function') return 'this browser has no Web Audio';
    try {
      const probe = new Context();
      if (probe.close) probe.close();
      return '';
    } catch (error) {
      window.AudioContext = undefined;
      window.webkitAudioContext = undefined;
      return (error && error.message) || String(error);
    }
  }
  function noteSound(text) {
    soundNote.textContent = text;
    soundNote.hidden = false;
  }
  // A hidden tab draws no frames; its sound rests with it.
  document.addEventListener('visibilitychange', function () {
    const audio = audioContext();
    if (!audio || !started) return;
    if (document.hidden) audio.suspend(); else audio.resume();
  });

  // Browsers let sound start only after the player did something on the
  // page, so the game starts on a click or a key.
  function begin() {
    started = true;
    setState('playing');
    canvas.focus();
    const noSound = whyNoSound();
    Module.callMain(commandLine());
    if (body.dataset.state !== 'playing') return;
    if (noSound) noteSound('No sound: ' + noSound + '. The game plays silently.');
    layout();
    requestAnimationFrame(followCanvas);
  }
  function play(event) {
    if (started || body.dataset.state !== 'ready') return;
    // Choosing an option starts nothing.
    if (options.contains(event.target)) return;
    if (event.type === 'keydown' && ['Shift', 'Control', 'Alt', 'Meta', 'F11'].includes(event.key)) return;
    event.preventDefault();
    begin();
  }
  start.addEventListener('click', play);
  document.getElementById('overlay').addEventListener('click', play);
  window.addEventListener('keydown', play);

  // A gamepad button starts the game too. Browsers show a page a gamepad
  // only once one of its buttons was pressed on it, and count no gamepad
  // button as the player's permission for sound: the game then starts
  // silent, and the first click or key starts the sound.
  function padButtonHeld() {
    const pads = navigator.getGamepads ? navigator.getGamepads() : [];
    return Array.prototype.some.call(pads, function (pad) {
      return pad && pad.buttons.some(function (button) { return button.pressed; });
    });
  }
  function startFromPad() {
    if (started || body.dataset.state !== 'ready') return;
    begin();
    if (started && audioContext() && audioContext().state !== 'running') noteSound('Click or press a key for sound');
  }
  window.addEventListener('gamepadconnected', startFromPad);
  function watchPads() {
    if (started || body.dataset.state === 'error') return;
    if (body.dataset.state === 'ready' && padButtonHeld()) startFromPad();
    requestAnimationFrame(watchPads);
  }
  requestAnimationFrame(watchPads);

  function progress(done, total) {
    const percent = total > 0 ? Math.min(100, Math.round(100 * done / total)) : 0;
    fill.style.width = percent + '%';
    bar.setAttribute('aria-valuenow', String(percent));
    status.textContent = total > 0
      ? 'Loading the game\u2026 ' + (done / 1048576).toFixed(1) + ' of ' + (total / 1048576).toFixed(1) + ' MB'
      : 'Loading the game\u2026';
  }

  // The size of the data package as the page was built, told by the
  // package's loader (which then downloads it as usual); a download that
  // brought less was cut short or damaged on its way.
  let dataSize = null;
  function sizeOfTree(path) {
    let total = 0;
    for (const name of Module.FS.readdir(path)) {
      if (name === '.' || name === '..') continue;
      const stat = Module.FS.stat(path + '/' + name);
      total += Module.FS.isDir(stat.mode) ? sizeOfTree(path + '/' + name) : stat.size;
    }
    return total;
  }

  function ready() {
    keepForOffline();
    document.getElementById('loading').hidden = true;
    if (body.dataset.touch === 'on') start.textContent = 'Tap to play';
    start.hidden = false;
    options.hidden = false;
    setState('ready');
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    print: function (line) { lastLine = line; console.log(line); },
    printErr: function (line) { console.warn(line); },
    // The data package reports "Downloading data... (done/total)".
    setStatus: function (text) {
      const numbers = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (numbers) progress(Number(numbers[1]), Number(numbers[2]));
    },
    getPreloadedPackage: function (name, size) {
      dataSize = size;
      return null;
    },
    onRuntimeInitialized: function () {
      if (body.dataset.state === 'error') return;
      const arrived = dataSize === null ? null : sizeOfTree('/res');
      if (arrived !== null && arrived !== dataSize) {
        fail('The game\'s data arrived damaged: ' + Math.floor(arrived / 1024) + ' of ' +
             Math.ceil(dataSize / 1024) + ' KB of telmarch.data. Reload the page; if it happens again, ' +
             'the copy of the game on this site is broken.');
        return;
      }
      progress(1, 1);
      // A link to a shared floor is unpacked (share.js) before anything can start.
      const shared = window.telmarchShare ? window.telmarchShare.take(Module) : Promise.resolve();
      shared.then(ready, function (error) {
        fail('This link to a shared floor cannot be played: ' + ((error && error.message) || String(error)) + '.');
      });
    },
    onAbort: function (what) {
      fail('The game could not start: ' + (lastLine || what || 'a file did not load') +
           '. Reloading the page may help.');
    },
    // Told by the game when it ends: 0 after the player quit, 1 after a failure.
    onGameEnd: function (exitStatus, why) {
      started = false;
      quitAsk.hidden = true;
      if (exitStatus !== 0) {
        fail('The game stopped: ' + (why || lastLine || 'an unknown failure') + '.');
        return;
      }
      setState('ended');
      showMessage('Thanks for playing.');
      // A new game is a new page: the game keeps nothing between runs.
      start.textContent = 'Play again';
      start.hidden = false;
      start.onclick = function () { location.reload(); };
    },
  };

  // After the first visit the game plays without a network: the service
  // worker (sw.js) keeps every file of the site. It is asked for once this
  // page's own files have all arrived, so that it fetches them from the
  // browser's cache rather than the network, and a new version it finds
  // waiting takes over only then, when nothing of the old one is still to
  // come. Browsers give service workers only to https pages and localhost;
  // anywhere else the game plays all the same and is simply not kept.
  function keepForOffline() {
    if (!window.isSecureContext || !('serviceWorker' in navigator)) return;
    const takeOver = function (worker) { if (worker) worker.postMessage('take over'); };
    navigator.serviceWorker.register('sw.js').then(function (registration) {
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', function () {
        const worker = registration.installing;
        worker.addEventListener('statechange', function () {
          if (worker.state === 'installed') takeOver(worker);
        });
      });
    }).catch(function (error) {
      // A page in another site's frame may be refused one; it plays on.
      console.log('The game is not kept for play offline: ' + error);
    });
  }

  // A file that does not arrive (the data package above all) reports here.
  window.addEventListener('error', function (event) {
    const target = event.target;
    if (target && target.tagName === 'SCRIPT') {
      fail('The game could not be downloaded (' + target.getAttribute('src') + '). ' +
           'Check the connection and reload the page.');
      return;
    }
    const text = event.message || String(event.error || '');
    if (started && body.dataset.state === 'playing') {
      fail('The game stopped: ' + text);
    } else if (/Not Found|NetworkError|\.data|\.wasm/.test(text)) {
      fail('A part of the game could not be downloaded (' + text.replace(/^Uncaught (Error: )?/, '') + '). ' +
           'Check the connection and reload the page.');
    } else {
      fail('The game could not start: ' + text);
    }
  }, true);
  window.addEventListener('unhandledrejection', function (event) {
    fail('The game could not start: ' + String(event.reason));
  });

  const script = document.createElement('script');
  script.src = 'telmarch.js';
  document.body.appendChild(script);
}());
