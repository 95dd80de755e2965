// The dungeon editor's page: the game's own editor (telmarch --edit) on a
// dungeon kept in the browser's storage, its keys kept from the browser, and
// a floor shared as a link the game's page opens (share.js).
'use strict';

(function () {
  const body = document.body;
  const canvas = document.getElementById('canvas');
  const said = document.getElementById('said');
  const storage = document.getElementById('storage');
  const tools = document.getElementById('tools');
  // The folder the game edits (EDIT_DIR in src/main_web.cpp): in the
  // browser's storage when it has any, else in memory for this visit.
  const DIR = '/dungeon';

  let started = false;
  let lastLine = '';
  // What the tests and the player can see of the storage.
  const kept = window.telmarchEdit = {persistent: false, stored: 0, storing: false, failed: ''};

  function say(text, kind) {
    said.textContent = text;
    said.dataset.kind = kind || '';
  }

  // The editor's keys are its own while it has the focus: the browser would
  // save the page (Ctrl+S), reload it (F5), open its help (F1), move the
  // focus (Tab) or scroll. A key pressed on the page's own buttons is theirs.
  const EDITOR_KEYS = new Set(['Tab', 'F1', 'F5', 'PageUp', 'PageDown', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                               'ArrowRight', ' ', 'Backspace', 'Home', 'End', 'Enter', 'Escape']);
  window.addEventListener('keydown', function (event) {
    if (tools.contains(event.target)) {
      event.stopImmediatePropagation();
      return;
    }
    if (!started) return;
    const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (EDITOR_KEYS.has(event.key) || ((event.ctrlKey || event.metaKey) && 'szyo'.includes(letter) && letter)) {
      event.preventDefault();
    }
  }, true);
  window.addEventListener('keyup', function (event) {
    if (tools.contains(event.target)) event.stopImmediatePropagation();
  }, true);
  canvas.addEventListener('mousedown', function () { canvas.focus(); });
  canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });

  // The largest 16:9 box below the tools, in device pixels.
  function layout() {
    if (!started || !Module._telmarch_page_resized) return;
    const ratio = window.devicePixelRatio || 1;
    const room = window.innerHeight - tools.offsetHeight - said.offsetHeight;
    let width = window.innerWidth;
    let height = Math.floor(width * 9 / 16);
    if (height > room) {
      height = Math.max(90, room);
      width = Math.floor(height * 16 / 9);
    }
    Module._telmarch_page_resized(Math.round(width * ratio), Math.round(height * ratio));
  }
  window.addEventListener('resize', function () { requestAnimationFrame(layout); });
  let shownWidth = 0;
  let shownHeight = 0;
  function followCanvas() {
    const ratio = window.devicePixelRatio || 1;
    if (canvas.width !== shownWidth || canvas.height !== shownHeight) {
      shownWidth = canvas.width;
      shownHeight = canvas.height;
      canvas.style.width = (shownWidth / ratio) + 'px';
      canvas.style.height = (shownHeight / ratio) + 'px';
    }
    if (started) requestAnimationFrame(followCanvas);
  }

  // The dungeon's files go to the browser's storage after every frame that
  // changed them (an edit writes the recovery copy, Ctrl+S the rooms), one
  // store at a time, the last change always stored.
  let again = false;
  function store() {
    if (!kept.persistent) return;
    if (kept.storing) {
      again = true;
      return;
    }
    kept.storing = true;
    Module.FS.syncfs(false, function (error) {
      kept.storing = false;
      if (error) {
        kept.failed = String((error && error.message) || error);
        storage.dataset.kept = 'no';
        storage.textContent = 'The browser refused to store the last change (' + kept.failed +
          '): it is kept in this page only until it is closed.';
      } else {
        kept.stored += 1;
      }
      if (again) {
        again = false;
        store();
      }
    });
  }
  let writesSeen = 0;
  function watchWrites() {
    if (!started) return;
    const writes = Module._telmarch_page_edit_writes();
    if (writes !== writesSeen) {
      writesSeen = writes;
      store();
    }
    requestAnimationFrame(watchWrites);
  }

  function inMemory(why) {
    kept.persistent = false;
    storage.dataset.kept = 'no';
    storage.textContent = 'This browser lets the page keep nothing (' + why + '): your dungeon lives in this ' +
      'page only and is lost when it is closed.';
  }

  // Resolves once DIR is there, read back from the browser's storage when
  // it has some.
  function mountStorage() {
    const FS = Module.FS;
    FS.mkdir(DIR);
    let database = null;
    try {
      database = window.indexedDB;
    } catch (error) {
      // An embedded frame or a private window may forbid it outright.
      inMemory((error && error.message) || 'its storage is switched off');
      return Promise.resolve();
    }
    if (!database || !FS.filesystems.IDBFS) {
      inMemory('it has no IndexedDB');
      return Promise.resolve();
    }
    FS.mount(FS.filesystems.IDBFS, {}, DIR);
    return new Promise(function (resolve) {
      FS.syncfs(true, function (error) {
        if (error) {
          FS.unmount(DIR);
          inMemory('its storage answered: ' + ((error && error.message) || error));
        } else {
          kept.persistent = true;
          storage.dataset.kept = 'yes';
          storage.textContent = 'Your dungeon is kept in this browser.';
        }
        resolve();
      });
    });
  }

  function start() {
    started = true;
    body.dataset.state = 'editing';
    canvas.focus();
    Module.callMain(['--edit', DIR]);
    if (body.dataset.state !== 'editing') return;
    layout();
    requestAnimationFrame(followCanvas);
    requestAnimationFrame(watchWrites);
  }

  window.addEventListener('beforeunload', function (event) {
    if (started && Module._telmarch_page_edit_unsaved()) {
      event.preventDefault();
      event.returnValue = '';
    }
  });

  function base64url(bytes) {
    let plain = '';
    for (let i = 0; i < bytes.length; i += 1) plain += String.fromCharCode(bytes[i]);
    return btoa(plain).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The floor shown, as saved, packed by the game (the same pack as
  // telmarch-levels share), compressed by the browser and put in a link.
  async function share() {
    canvas.focus();
    const why = Module.UTF8ToString(Module._telmarch_page_edit_pack());
    if (why) {
      say('This floor cannot be shared: ' + why + '.', 'refused');
      return;
    }
    if (typeof CompressionStream !== 'function') {
      say('This browser cannot make a link (it has no CompressionStream); telmarch-levels share can.', 'refused');
      return;
    }
    const pack = Module.FS.readFile('/shared.pack');
    const stream = new Blob([pack]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const text = base64url(new Uint8Array(await new Response(stream).arrayBuffer()));
    if (text.length > Module._telmarch_page_link_chars()) {
      say('This floor is too large for a link: ' + text.length + ' characters, at most ' +
          Module._telmarch_page_link_chars() + '.', 'refused');
      return;
    }
    const link = new URL('index.html#floor=' + text, location.href).href;
    const field = document.getElementById('link');
    field.value = link;
    document.getElementById('shared').hidden = false;
    const floor = new TextDecoder().decode(pack.subarray(0, 200)).split('\n')[1].slice('FLOOR '.length);
    let copied = false;
    try {
      await navigator.clipboard.writeText(link);
      copied = true;
    } catch (error) {
      // No clipboard without the player's leave; the link is shown to copy.
    }
    say('The link to floor ' + floor + (copied ? ' is copied: ' : ' (copy it from the box): ') +
        link.length + ' characters.');
  }
  document.getElementById('share').addEventListener('click', function () {
    share().catch(function (error) { say('The link could not be made: ' + error.message + '.', 'refused'); });
  });

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    print: function (line) { lastLine = line; console.log(line); },
    printErr: function (line) { console.warn(line); },
    onRuntimeInitialized: function () {
      mountStorage().then(start, function (error) {
        inMemory(String((error && error.message) || error));
        start();
      });
    },
    onAbort: function (what) {
      body.dataset.state = 'error';
      say('The editor could not start: ' + (lastLine || what || 'a file did not load') + '.', 'refused');
    },
    onGameEnd: function (exitStatus, why) {
      started = false;
      // Leaving may have taken the recovery copy away.
      store();
      body.dataset.state = exitStatus === 0 ? 'ended' : 'error';
      say(exitStatus === 0 ? 'The editor is closed; your dungeon is kept' +
          (kept.persistent ? ' in this browser. Reload the page to open it again.' : ' until the page is closed.')
        : 'The editor stopped: ' + (why || lastLine || 'an unknown failure') + '.', exitStatus === 0 ? '' : 'refused');
    },
  };
  const script = document.createElement('script');
  script.src = 'telmarch.js';
  script.onerror = function () { say('The editor could not load telmarch.js. Reloading the page may help.', 'refused'); };
  document.body.appendChild(script);
}());
