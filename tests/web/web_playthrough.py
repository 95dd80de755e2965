#!/usr/bin/python3
"""The headless play-through (tools/playthrough) built for the browser's
runtime and run in node, beside the desktop build's run of the same routes:
both must end at the exit stair with the same figures on every floor, and
both record the run (`--record`) to the same file: every frame's input and
the game's state checked every second alike. With the default ARGS that is
the golden run of the dungeon, tests/data/replays/dungeon.rep, which the
desktop game replays in ctest `replays`.

    web_playthrough.py NODE_PROGRAM NATIVE_PROGRAM ROUTES [ARGS...]

NODE_PROGRAM is the em++ build's telmarch_playthrough.js, NATIVE_PROGRAM the
desktop build's telmarch_playthrough, each with its res/ beside it; ARGS go
to both (default --tries 3). Prints the node run and one line per check, and
ends with "N passed, N failed" and status 1 on any failure.
"""
import argparse
import re
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from tests.xgame.checks import Checks

NODE = '/usr/bin/node'
GOLDEN = Path(__file__).resolve().parent.parent / 'data' / 'replays' / 'dungeon.rep'
# The lines of figures: every floor's, the hearts taken on it, each death,
# and the end. The wall-clock time at the end of the last is the machine's.
FIGURES = re.compile(r'^(floor \S+: |hearts taken on floor |Death \d+ on floor |Dungeon finished: )')
WALL_TIME = re.compile(r' in [0-9.e+-]+ s$')


def run(command, routes):
    started = time.monotonic()
    done = subprocess.run(command, cwd=Path(routes).parent, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          text=True)
    return done.returncode, done.stdout, time.monotonic() - started


def figures(output):
    return [WALL_TIME.sub('', line) for line in output.splitlines() if FIGURES.match(line)]


def main():
    parser = argparse.ArgumentParser(description='The play-through in node against the desktop build.')
    parser.add_argument('node_program', type=Path, help="the em++ build's telmarch_playthrough.js")
    parser.add_argument('native_program', type=Path, help="the desktop build's telmarch_playthrough")
    parser.add_argument('routes', type=Path, help='what telmarch-levels solve printed')
    parser.add_argument('args', nargs='*', default=['--tries', '3'], help='options for both runs')
    args = parser.parse_args()
    routes = args.routes.resolve()
    scratch = Path(tempfile.mkdtemp(prefix='telmarch_web_playthrough_'))
    recorded = {name: scratch / f'{name}.rep' for name in ('node', 'desktop')}
    commands = {
        'node': [NODE, str(args.node_program.resolve()), str(routes), *args.args, '--record', str(recorded['node'])],
        'desktop': [str(args.native_program.resolve()), str(routes), *args.args,
                    '--record', str(recorded['desktop'])],
    }
    # Side by side: the two runs share nothing.
    with ThreadPoolExecutor(2) as pool:
        runs = dict(zip(commands, pool.map(lambda c: run(c, routes), commands.values())))
    _, node_output, node_seconds = runs['node']
    _, native_output, native_seconds = runs['desktop']
    print(node_output, end='', flush=True)

    checks = Checks()
    for name, (status, output, seconds) in runs.items():
        ended = any(line.startswith('Dungeon finished: ') for line in output.splitlines())
        checks.check(f'the {name} build plays from the menu to the exit stair', status == 0 and ended,
                     f'status {status}, {seconds:.1f} s' if status == 0 else
                     f'status {status}; last lines: ' + ' | '.join(output.splitlines()[-3:]))
    node_figures, native_figures = figures(node_output), figures(native_output)
    differing = [(n, d) for n, d in zip(node_figures, native_figures) if n != d]
    same = node_figures == native_figures and bool(node_figures)
    if same:
        detail = f'{len(node_figures)} lines'
    elif differing:
        detail = f'first difference: node "{differing[0][0]}", desktop "{differing[0][1]}"'
    else:
        detail = f'node printed {len(node_figures)} lines of figures, the desktop {len(native_figures)}'
    checks.check('node and the desktop print the same figures for every floor', same, detail)
    node_run, desktop_run = (recorded[name].read_bytes() if recorded[name].exists() else b'' for name in recorded)
    checks.check('node and the desktop record the same run, the state checked each second alike',
                 bool(node_run) and node_run == desktop_run,
                 f'{len(node_run)} bytes, {node_run.count(b"#")} checks')
    if args.args == parser.get_default('args'):
        checks.check('the run recorded is the golden run of tests/data/replays', node_run == GOLDEN.read_bytes(),
                     'the same' if node_run == GOLDEN.read_bytes() else 'make replays records it again')
    for path in recorded.values():
        path.unlink(missing_ok=True)
    scratch.rmdir()
    print(f'play-through: node {node_seconds:.1f} s, desktop {native_seconds:.1f} s', flush=True)
    return checks.summary()


if __name__ == '__main__':
    sys.exit(main())
