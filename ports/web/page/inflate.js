// Raw deflate unpacked with the browser's own decompressor, chunk by chunk,
// and given up as soon as it comes to more than `cap` bytes, so a small link
// or zip of a huge text is never unpacked whole. The shared floors' links
// (share.js) and the editor's zips (edit.js) both unpack this way; `say(why)`
// gives the error for a browser that cannot unpack ('unsupported'), a stream
// that breaks ('damaged') and one that runs over the cap ('cap').
'use strict';

window.telmarchInflate = async function (bytes, cap, say) {
  let unpacker;
  try {
    unpacker = new DecompressionStream('deflate-raw');
  } catch (error) {
    // No DecompressionStream at all, or one without raw deflate (before 2023).
    throw say('unsupported');
  }
  const reader = new Blob([bytes]).stream().pipeThrough(unpacker).getReader();
  const chunks = [];
  let total = 0;
  for (;;) {
    let part;
    try {
      part = await reader.read();
    } catch (error) {
      throw say('damaged');
    }
    if (part.done) break;
    total += part.value.length;
    if (total > cap) {
      reader.cancel().catch(function () {});
      throw say('cap');
    }
    chunks.push(part.value);
  }
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
};
