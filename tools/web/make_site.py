#!/usr/bin/python3
"""Puts the web page together: the page, the game's .js, .wasm and .data, the
icon and the licences, in one folder that any static host can serve.

    make_site.py SOURCE_DIR BUILD_DIR PORTS_PREFIX SITE_DIR
"""
import shutil
import sys
from pathlib import Path

GAME_FILES = ('telmarch.js', 'telmarch.wasm', 'telmarch.data')
PAGE_FILES = ('index.html', 'page.js', 'page.css')
# The libraries linked into telmarch.wasm: the Debian source package each was
# built from (tools/ports keeps them beside its prefix) and its licence file.
LIBRARY_LICENCES = {
    'SDL2': ('libsdl2_2', 'LICENSE.txt'),
    'SDL2_image': ('libsdl2-image_', 'LICENSE.txt'),
    'SDL2_mixer': ('libsdl2-mixer_', 'LICENSE.txt'),
    'SDL2_ttf': ('libsdl2-ttf_', 'LICENSE.txt'),
    'FreeType': ('freetype_', 'docs/FTL.TXT'),
}
FONT_LICENCE = Path('/usr/share/doc/fonts-dotgothic16/copyright')
# The data's licence, as every Debian system has it.
DATA_LICENCE = Path('/usr/share/common-licenses/CC0-1.0')


def library_licence(prefix, package, licence):
    sources = prefix.parent / (prefix.name + '-work') / 'src'
    found = sorted(path for path in sources.glob(package + '*/' + licence))
    if not found:
        raise SystemExit(f'make_site.py: no {licence} of {package} in {sources}')
    return found[-1]


def main():
    source, build, prefix, site = (Path(arg) for arg in sys.argv[1:5])
    if site.exists():
        shutil.rmtree(site)
    site.mkdir(parents=True)
    for name in PAGE_FILES:
        shutil.copyfile(source / 'tools' / 'web' / 'page' / name, site / name)
    for name in GAME_FILES:
        shutil.copyfile(build / name, site / name)
    shutil.copyfile(source / 'res' / 'img' / 'icon.png', site / 'favicon.png')
    shutil.copyfile(source / 'LICENSE', site / 'LICENSE')
    licences = site / 'licences'
    licences.mkdir()
    shutil.copyfile(FONT_LICENCE, licences / 'DotGothic16-OFL.txt')
    shutil.copyfile(DATA_LICENCE, licences / 'CC0-1.0.txt')
    for shown, (package, licence) in LIBRARY_LICENCES.items():
        shutil.copyfile(library_licence(prefix, package, licence), licences / f'{shown}.txt')
    shutil.copyfile(source / 'tools' / 'web' / 'page' / 'LICENCES.txt', site / 'LICENCES.txt')


if __name__ == '__main__':
    main()
