#!/usr/bin/python3
"""Puts the web page together: the page, the game's .js, .wasm and .data, the
icons, the licences, the web app manifest and the service worker that keeps
them all for play without a network, in one folder that any static host can
serve.

    make_site.py SOURCE_DIR BUILD_DIR PORTS_PREFIX SITE_DIR
"""
import argparse
import hashlib
import json
import shutil
import struct
import zlib
from pathlib import Path

GAME_FILES = ('telmarch.js', 'telmarch.wasm', 'telmarch.data')
PAGE_FILES = ('index.html', 'page.js', 'inflate.js', 'share.js', 'page.css', 'manifest.webmanifest', 'edit.html', 'edit.js')
# The installed game's icons (manifest.webmanifest), the game's own icon
# blown up by whole factors so that its pixels stay crisp.
ICON_SIZES = (192, 512)
# The libraries linked into telmarch.wasm and the licence each installed
# below the prefix ports built them into.
LIBRARY_LICENCES = {
    'SDL2': 'SDL2/LICENSE.txt',
    'SDL2_image': 'SDL2_image/LICENSE.txt',
    'SDL2_mixer': 'SDL2_mixer/LICENSE.txt',
    'SDL2_ttf': 'SDL2_ttf/LICENSE.txt',
    'FreeType': 'FreeType/FTL.TXT',
}
FONT_LICENCE = Path('/usr/share/doc/fonts-dotgothic16/copyright')
# The data's licence, as every Debian system has it.
DATA_LICENCE = Path('/usr/share/common-licenses/CC0-1.0')


def read_png(path):
    """The width, height and rows (RGBA bytes) of an 8-bit RGBA PNG without interlacing."""
    data = path.read_bytes()
    at, chunks, header = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            chunks += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        raise SystemExit(f'{path}: not an 8-bit RGBA PNG without interlacing')
    raw = zlib.decompress(chunks)
    stride = 4 * width
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind, row = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 255
            elif kind == 2:
                row[i] = (row[i] + up) & 255
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
                row[i] = (row[i] + near[2]) & 255
        rows.append(bytes(row))
        previous = row
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    raw = b''.join(b'\0' + row for row in rows)
    path.write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                     chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def blown_up_icon(icon, size, into):
    width, height, rows = read_png(icon)
    if size % width or size % height:
        raise SystemExit(f'{icon}: {width} x {height} does not go into {size} x {size} by a whole factor')
    factor = size // width
    scaled = [b''.join(row[4 * x:4 * x + 4] * factor for x in range(width)) for row in rows for _ in range(factor)]
    write_png(into, size, size, scaled)


def write_worker(source, site):
    """The service worker, with every file of the site to keep and the
    version they make together: a hash of their names and contents."""
    files = sorted(str(path.relative_to(site)) for path in site.rglob('*') if path.is_file() and path.name != 'sw.js')
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b'\0' + (site / name).read_bytes() + b'\0')
    version = digest.hexdigest()[:16]
    worker = source.read_text()
    # The folder itself is the page too, as a player's link or the installed game opens it.
    worker = worker.replace("'@VERSION@'", json.dumps(version)).replace("['@FILES@']", json.dumps(['./'] + files))
    (site / 'sw.js').write_text(worker)


def main():
    parser = argparse.ArgumentParser(description='Puts the web page together in one folder.')
    for name, what in (('source', "the game's source tree"), ('build', 'the web build folder'),
                       ('prefix', 'where ports installed the libraries'), ('site', 'the folder to fill')):
        parser.add_argument(name, type=Path, help=what)
    args = parser.parse_args()
    source, build, prefix, site = args.source, args.build, args.prefix, args.site
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for name in PAGE_FILES:
        shutil.copyfile(source / 'ports' / 'web' / 'page' / name, site / name)
    for name in GAME_FILES:
        shutil.copyfile(build / name, site / name)
    shutil.copyfile(source / 'res' / 'img' / 'icon.png', site / 'favicon.png')
    shutil.copyfile(source / 'LICENSE', site / 'LICENSE')
    licences = site / 'licences'
    licences.mkdir()
    shutil.copyfile(FONT_LICENCE, licences / 'DotGothic16-OFL.txt')
    shutil.copyfile(DATA_LICENCE, licences / 'CC0-1.0.txt')
    for shown, licence in LIBRARY_LICENCES.items():
        shutil.copyfile(prefix / 'share' / 'licenses' / licence, licences / f'{shown}.txt')
    shutil.copyfile(source / 'ports' / 'web' / 'page' / 'LICENCES.txt', site / 'LICENCES.txt')
    for size in ICON_SIZES:
        blown_up_icon(source / 'res' / 'img' / 'icon.png', size, site / f'icon-{size}.png')
    # Last, once every other file is in place.
    write_worker(source / 'ports' / 'web' / 'page' / 'sw.js', site)


if __name__ == '__main__':
    main()
