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
  // is drawn for every pixel of a high-density screen. The game answers with
  // its own resize rules and the canvas takes the size it chose.
  function layout() {
    if (!started || !Module._telmarch_page_resized) return;
    const ratio = window.devicePixelRatio || 1;
    let width = window.innerWidth;
    let height = Math.floor(width * 9 / 16);
    if (height > window.innerHeight) {
      height = window.innerHeight;
      width = Math.floor(height * 16 / 9);
    }
    Module._telmarch_page_resized(Math.round(width * ratio), Math.round(height * ratio));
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
    if (NO_SCROLL.has(event.key)) event.preventDefault();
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
    Module.callMain([]);
    if (body.dataset.state !== 'playing') return;
    if (noSound) noteSound('No sound: ' + noSound + '. The game plays silently.');
    layout();
    requestAnimationFrame(followCanvas);
  }
  function play(event) {
    if (started || body.dataset.state !== 'ready') return;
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
      document.getElementById('loading').hidden = true;
      start.hidden = false;
      setState('ready');
    },
    onAbort: function (what) {
      fail('The game could not start: ' + (lastLine || what || 'a file did not load') +
           '. Reloading the page may help.');
    },
    // Told by the game when it ends: 0 after the player quit, 1 after a failure.
    onGameEnd: function (exitStatus, why) {
      started = false;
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
