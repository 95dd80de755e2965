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
  const kept = window.telmarchEdit = {persistent: false, stored: 0, storing: false, failed: '', opened: null};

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
    if (!started || tools.contains(event.target)) return;
    const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
    if (EDITOR_KEYS.has(event.key) || ((event.ctrlKey || event.metaKey) && 'szyo'.includes(letter) && letter)) {
      event.preventDefault();
    }
  }, true);
  // SDL listens on the window: a key on the page's buttons goes no further than them.
  for (const kind of ['keydown', 'keyup', 'keypress']) {
    tools.addEventListener(kind, function (event) { event.stopPropagation(); });
  }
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

  // The dungeon as a zip: every room file FLOOR/NAME.lvl as saved, stored
  // without compression (the rooms come to some 60 KB), with their CRC-32.
  const CRC_TABLE = (function () {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; n += 1) {
      let c = n;
      for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  }());
  function crc32(bytes) {
    let c = 0xffffffff;
    for (let i = 0; i < bytes.length; i += 1) c = CRC_TABLE[(c ^ bytes[i]) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  }
  function zipped(files) {
    const parts = [];
    const directory = [];
    let at = 0;
    const name = new TextEncoder();
    for (const file of files) {
      const path = name.encode(file.path);
      const crc = crc32(file.bytes);
      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);
      local.setUint16(4, 10, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, file.bytes.length, true);
      local.setUint32(22, file.bytes.length, true);
      local.setUint16(26, path.length, true);
      const central = new DataView(new ArrayBuffer(46));
      central.setUint32(0, 0x02014b50, true);
      central.setUint16(4, 20, true);
      central.setUint16(6, 10, true);
      central.setUint32(16, crc, true);
      central.setUint32(20, file.bytes.length, true);
      central.setUint32(24, file.bytes.length, true);
      central.setUint16(28, path.length, true);
      central.setUint32(42, at, true);
      parts.push(local, path, file.bytes);
      directory.push(central, path);
      at += 30 + path.length + file.bytes.length;
    }
    const size = directory.reduce(function (sum, part) { return sum + part.byteLength; }, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);
    end.setUint16(8, files.length, true);
    end.setUint16(10, files.length, true);
    end.setUint32(12, size, true);
    end.setUint32(16, at, true);
    return new Blob(parts.concat(directory, [end]), {type: 'application/zip'});
  }
  function download() {
    canvas.focus();
    const FS = Module.FS;
    const files = [];
    for (const floor of FS.readdir(DIR).sort()) {
      if (!/^[A-Za-z0-9_-]+$/.test(floor) || !FS.isDir(FS.stat(DIR + '/' + floor).mode)) continue;
      for (const room of FS.readdir(DIR + '/' + floor).sort()) {
        if (/^[A-Za-z0-9_-]+\.lvl$/.test(room)) {
          files.push({path: floor + '/' + room, bytes: FS.readFile(DIR + '/' + floor + '/' + room)});
        }
      }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(zipped(files));
    link.download = 'dungeon.zip';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    kept.downloaded = files.length;
    say('The dungeon is downloaded as dungeon.zip: ' + files.length + ' rooms' +
        (Module._telmarch_page_edit_unsaved() ? ', as saved (the unsaved changes are not in it).' : '.'));
  }
  document.getElementById('download').addEventListener('click', download);

  // A zip opened is a stranger's: its names may only be FLOOR/NAME.lvl, its
  // size is capped before it is read and every room while it unpacks (the
  // browser's own decompressor, counted chunk by chunk, as share.js does);
  // the game then reads every room with the reader of room files and takes
  // the dungeon only when all pass (telmarch_page_edit_open_zip).
  function refusedZip(why) { return new Error(why); }
  const FLOOR_NAME = /^[A-Za-z0-9_-]+$/;
  const ROOM_NAME = /^[A-Za-z0-9_-]+\.lvl$/;
  function entriesOf(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    let end = -1;
    for (let i = bytes.length - 22; i >= Math.max(0, bytes.length - 22 - 65535); i -= 1) {
      if (view.getUint32(i, true) === 0x06054b50) {
        end = i;
        break;
      }
    }
    if (end < 0) throw refusedZip('it is no zip (it has no zip directory at its end)');
    const count = view.getUint16(end + 10, true);
    let at = view.getUint32(end + 16, true);
    if (count > Module._telmarch_page_zip_rooms() * 2) throw refusedZip('it holds too many files: ' + count);
    const entries = [];
    for (let n = 0; n < count; n += 1) {
      if (at + 46 > bytes.length || view.getUint32(at, true) !== 0x02014b50) {
        throw refusedZip('its directory is damaged');
      }
      const entry = {
        flags: view.getUint16(at + 8, true), method: view.getUint16(at + 10, true),
        crc: view.getUint32(at + 16, true), packed: view.getUint32(at + 20, true),
        size: view.getUint32(at + 24, true), local: view.getUint32(at + 42, true),
      };
      const nameLength = view.getUint16(at + 28, true);
      const more = view.getUint16(at + 30, true) + view.getUint16(at + 32, true);
      if (at + 46 + nameLength > bytes.length) throw refusedZip('its directory is damaged');
      entry.name = new TextDecoder().decode(bytes.subarray(at + 46, at + 46 + nameLength));
      at += 46 + nameLength + more;
      entries.push(entry);
    }
    return entries;
  }
  async function unpacked(bytes, entry, cap) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const local = entry.local;
    if (local + 30 > bytes.length || view.getUint32(local, true) !== 0x04034b50) {
      throw refusedZip(entry.name + ' is damaged');
    }
    const start = local + 30 + view.getUint16(local + 26, true) + view.getUint16(local + 28, true);
    if (start + entry.packed > bytes.length) throw refusedZip(entry.name + ' is cut short');
    const packed = bytes.subarray(start, start + entry.packed);
    if (entry.method === 0) return packed;
    return window.telmarchInflate(packed, cap, function (why) {
      return refusedZip({
        unsupported: 'this browser cannot unpack a compressed zip (it has no DecompressionStream)',
        damaged: entry.name + ' is damaged: it does not unpack',
        cap: entry.name + ' unpacks to more than ' + Math.floor(cap / 1024) + ' KB, more than ' +
             'a room file or what is left of the dungeon\'s limit may be (a zip bomb?)',
      }[why]);
    });
  }
  async function openZip(file) {
    const most = Module._telmarch_page_zip_bytes();
    if (file.size > most) {
      throw refusedZip('it is ' + Math.ceil(file.size / 1024) + ' KB, more than the ' + Math.floor(most / 1024) +
                       ' KB a dungeon\'s zip may be');
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const entries = entriesOf(bytes);
    const roomCap = Module._telmarch_page_zip_room_bytes();
    let left = Module._telmarch_page_zip_unpacked_bytes();
    const rooms = [];
    for (const entry of entries) {
      if (entry.name.endsWith('/') && entry.size === 0) continue;  // a folder
      const parts = entry.name.split('/');
      if (entry.name.startsWith('/') || entry.name.includes('\\') || parts.includes('..') || parts.length !== 2 ||
          !FLOOR_NAME.test(parts[0]) || !ROOM_NAME.test(parts[1])) {
        throw refusedZip('"' + entry.name + '" is no room file of a floor: every name must be FLOOR/NAME.lvl, ' +
                         'letters, digits, _ and - only');
      }
      if (entry.flags & 1) throw refusedZip(entry.name + ' is encrypted');
      if (entry.method !== 0 && entry.method !== 8) {
        throw refusedZip(entry.name + ' is compressed in a way the page does not unpack (method ' + entry.method + ')');
      }
      const cap = Math.min(roomCap, left);
      if (entry.size > cap) {
        throw refusedZip(entry.name + ' says it is ' + Math.ceil(entry.size / 1024) + ' KB, more than ' +
                         Math.floor(cap / 1024) + ' KB, what a room file or the rest of the dungeon\'s limit may be');
      }
      const room = await unpacked(bytes, entry, cap);
      if (room.length !== entry.size || crc32(room) !== entry.crc) {
        throw refusedZip(entry.name + ' is damaged: its size or checksum is not what the zip says');
      }
      left -= room.length;
      rooms.push({floor: parts[0], file: parts[1], bytes: room});
    }
    if (!rooms.length) throw refusedZip('it holds no room file (FLOOR/NAME.lvl)');
    const FS = Module.FS;
    const ZIP_DIR = '/opened';
    if (FS.analyzePath(ZIP_DIR).exists) throw refusedZip('another zip is still being opened');
    FS.mkdir(ZIP_DIR);
    for (const room of rooms) {
      if (!FS.analyzePath(ZIP_DIR + '/' + room.floor).exists) FS.mkdir(ZIP_DIR + '/' + room.floor);
      FS.writeFile(ZIP_DIR + '/' + room.floor + '/' + room.file, room.bytes);
    }
    const why = Module.UTF8ToString(Module._telmarch_page_edit_open_zip());
    if (why) throw refusedZip(why);
    return rooms.length;
  }
  const opener = document.getElementById('open');
  // The label stands for the file chooser, from the keyboard too.
  document.getElementById('open-label').addEventListener('keydown', function (event) {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    opener.click();
  });
  opener.addEventListener('change', function () {
    const file = opener.files[0];
    opener.value = '';
    canvas.focus();
    if (!file || !started) return;
    if (Module._telmarch_page_edit_unsaved() &&
        !confirm('Opening a zip replaces this dungeon, and its unsaved changes are lost. Open it?')) return;
    kept.opened = null;
    openZip(file).then(function (rooms) {
      kept.opened = 'yes';
      say('Opened ' + file.name + ': ' + rooms + ' rooms.');
    }, function (error) {
      kept.opened = 'refused';
      say(file.name + ' cannot be opened: ' + error.message + '. The dungeon is as it was.', 'refused');
    });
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
