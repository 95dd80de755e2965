#!/usr/bin/python3
"""Puts the web page together: the page, the game's .js, .wasm and .data, the
icon and the licences, in one folder that any static host can serve.

    make_site.py SOURCE_DIR BUILD_DIR PORTS_PREFIX SITE_DIR
"""
import argparse
import shutil
from pathlib import Path

GAME_FILES = ('telmarch.js', 'telmarch.wasm', 'telmarch.data')
PAGE_FILES = ('index.html', 'page.js', 'page.css')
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


if __name__ == '__main__':
    main()
