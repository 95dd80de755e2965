#!/usr/bin/python3
"""The resource tree as the web page gets it: res/ without its notes, the
game's font cut down to the characters the game draws, its licence beside it,
and the music encoded smaller.

    make_res.py RES_DIR FONT OUT_DIR

A page downloads everything it uses before it starts. The full font is
4.3 MB, almost all of it glyphs the game never draws. The music is most of
the rest: each track is rendered again from its score (tools/music/) and
encoded at a lower Ogg Vorbis quality than the desktop's, with the same loop.
"""
import argparse
import shutil
import subprocess
import tempfile
from pathlib import Path

from ports.cut_font import cut_font

FONT_LICENCE = Path('/usr/share/doc/fonts-dotgothic16/copyright')
MUSIC = Path(__file__).resolve().parent.parent.parent / 'tools' / 'music'
# oggenc's quality scale; the desktop's tracks are made at 3 (tools/music/build.sh).
WEB_MUSIC_QUALITY = 1
# Debian's interpreter, which has numpy for the synthesiser.
PYTHON = '/usr/bin/python3'


def pcm_frames(ogg):
    """The length of an Ogg Vorbis file in sample frames: the position its last page ends at."""
    data = ogg.read_bytes()
    last = data.rfind(b'OggS')
    return int.from_bytes(data[last + 6:last + 14], 'little')


def encode_music(res, out):
    """Each track rendered from its score, encoded as tools/music/build.sh
    does (same tags, same fixed stream numbers, so the same bytes each time)
    but at the web's quality. The loop stays seamless: check.py holds the
    encode to the render, and the length must be the desktop track's."""
    with tempfile.TemporaryDirectory() as temporary:
        for serial, score in enumerate(sorted((MUSIC / 'scores').glob('*.txt')), start=4101):
            desktop = res / 'sound' / (score.stem + '.ogg')
            if not desktop.exists():
                continue
            wav = Path(temporary) / (score.stem + '.wav')
            encoded = out / 'sound' / desktop.name
            subprocess.run([PYTHON, str(MUSIC / 'synth.py'), str(score), str(wav)], check=True,
                           stdout=subprocess.DEVNULL)
            title = next(line.split(None, 1)[1].strip() for line in score.read_text().splitlines()
                         if line.startswith('title'))
            subprocess.run(['oggenc', '-Q', '-q', str(WEB_MUSIC_QUALITY), '-s', str(serial), '-t', title,
                            '-a', 'Telmarch2 - Vesperhold', '-c', 'LICENSE=CC0-1.0', '-o', str(encoded), str(wav)],
                           check=True)
            check = subprocess.run([PYTHON, str(MUSIC / 'check.py'), str(wav), str(encoded)],
                                   capture_output=True, text=True)
            if check.returncode != 0:
                raise SystemExit(f'make_res.py: the web encode of {score.stem} fails its check:\n{check.stdout}')
            if pcm_frames(encoded) != pcm_frames(desktop):
                raise SystemExit(f'make_res.py: {encoded.name} lasts {pcm_frames(encoded)} frames, '
                                 f'the desktop\'s {pcm_frames(desktop)}')


def main():
    parser = argparse.ArgumentParser(description='The resource tree as the web page gets it.')
    parser.add_argument('res', type=Path, help="the game's res/ folder")
    parser.add_argument('font', type=Path, help="the game's TrueType font")
    parser.add_argument('out', type=Path, help='the folder to write')
    args = parser.parse_args()
    res, font, out = args.res, args.font, args.out
    made = out / '.made'
    made.unlink(missing_ok=True)
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(res, out, ignore=shutil.ignore_patterns('README.md'))
    (out / 'font').mkdir(exist_ok=True)
    cut_font(font, out / 'font' / 'Game_font.ttf')
    shutil.copyfile(FONT_LICENCE, out / 'font' / 'Game_font-OFL.txt')
    encode_music(res, out)
    made.touch()


if __name__ == '__main__':
    main()
