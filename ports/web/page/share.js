// A shared floor: a link made by `telmarch-levels share` ends in
// "#floor=" and the floor's pack, raw-deflated and in base64url. The page
// unpacks it with the browser's own decompressor, within the game's limits
// (telmarch_page_link_chars, telmarch_page_pack_bytes: level/floor_pack.hpp),
// and hands the pack to the game, whose reader of shared floors decides
// (telmarch_page_take_floor, src/main_web.cpp). The game then starts with
// --dungeon on the one-floor dungeon it wrote.
'use strict';

window.telmarchShare = (function () {
  const KEY = '#floor=';
  let taken = null;

  function refused(why) { return new Error(why); }

  function fromBase64url(text) {
    if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
      throw refused('the link is damaged: it holds characters or a length base64url never has');
    }
    const plain = atob(text.replace(/-/g, '+').replace(/_/g, '/') + '==='.slice((text.length + 3) % 4));
    const bytes = new Uint8Array(plain.length);
    for (let i = 0; i < plain.length; i += 1) bytes[i] = plain.charCodeAt(i);
    return bytes;
  }

  // The pack, given up as soon as it comes to more than the game takes.
  function inflated(bytes, cap) {
    return window.telmarchInflate(bytes, cap, function (why) {
      return refused({
        unsupported: 'this browser cannot unpack a shared floor; a current Firefox, Chrome, Edge or Safari can',
        damaged: 'the link is damaged: its compressed floor does not unpack',
        cap: 'the link unpacks to more than the ' + Math.floor(cap / 1024) + ' KB a shared floor may be',
      }[why]);
    });
  }

  return {
    // Whether the page was opened with a shared floor.
    wanted: function () { return location.hash.startsWith(KEY); },
    // Unpacks the link's floor for the game: resolves with nothing to say,
    // or rejects with the one line that says why the floor cannot be played.
    take: async function (Module) {
      if (!this.wanted()) return;
      const text = location.hash.slice(KEY.length);
      const most = Module._telmarch_page_link_chars();
      if (text.length > most) {
        throw refused('the link is too long: ' + text.length + ' characters after #floor=, at most ' + most);
      }
      let bytes;
      try {
        bytes = fromBase64url(text);
      } catch (error) {
        throw refused(error.message.startsWith('the link') ? error.message : 'the link is damaged');
      }
      const pack = await inflated(bytes, Module._telmarch_page_pack_bytes());
      Module.FS.writeFile('/shared.pack', pack);
      const why = Module.UTF8ToString(Module._telmarch_page_take_floor());
      if (why) throw refused(why);
      // The game plays it as its start floor; the player hears its own name.
      const floor = new TextDecoder().decode(pack.subarray(0, 200)).split('\n')[1].slice('FLOOR '.length);
      const rooms = Module.FS.readdir('/shared/00').length - 2;
      taken = floor;
      const note = document.createElement('p');
      note.id = 'shared';
      note.textContent = 'A shared floor: ' + floor + ', ' + rooms + (rooms === 1 ? ' room' : ' rooms');
      document.getElementById('start').before(note);
    },
    // What the game's command line needs for the floor taken.
    commandLine: function () { return taken === null ? [] : ['--dungeon', '/shared']; },
  };
}());
