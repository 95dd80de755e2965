#!/usr/bin/python3
"""Frames per second and main-thread CPU per frame of the web page in
headless chromium, at 800x450, 1280x720 and 1920x1080, while the player walks
to and fro in the first lesson room, against the desktop game measured the
same way by bench/real/run.py in the same run.

    bench_web.py SITE_DIR NATIVE_BUILD_DIR

The browser's CPU is the page's main thread (the DevTools protocol's
TaskDuration): the game's frames, the copy of each frame into the canvas and
the audio callback all run there. The desktop figure is the whole process.
"""
import argparse
import os
import re
import subprocess
import sys
import time
from pathlib import Path

from tests.web import cdp

SIZES = [(800, 450), (1280, 720), (1920, 1080)]
MEASURE_SECONDS = 3.0
# The frames the game showed: the page counts them (src/platform/web/page.cpp).
FRAMES_SHOWN = 'Module.framesShown || 0'


def task_seconds(browser):
    metrics = browser.call('Performance.getMetrics')['metrics']
    return next(m['value'] for m in metrics if m['name'] == 'TaskDuration')


def walking(browser, seconds):
    """Holds Right and Left in turn, as the desktop benchmark does."""
    end = time.monotonic() + seconds
    keys = [('ArrowRight', 'ArrowRight', 39), ('ArrowLeft', 'ArrowLeft', 37)]
    turn = 0
    while time.monotonic() < end:
        key = keys[turn % 2]
        browser.key(*key, down=True)
        browser.pump(min(0.6, max(0.0, end - time.monotonic())))
        browser.key(*key, down=False)
        turn += 1


def browser_figures(site_dir):
    site = cdp.Site(site_dir)
    browser = cdp.Browser(800, 450)
    figures = {}
    try:
        browser.call('Performance.enable')
        browser.call('Emulation.setDeviceMetricsOverride', width=800, height=450, deviceScaleFactor=1, mobile=False)
        browser.navigate(site.url + 'index.html')
        if not browser.wait_for("document.body.dataset.state === 'ready'", 60):
            raise SystemExit('bench_web.py: the page did not load')
        browser.evaluate("document.getElementById('start').click()")
        browser.wait_for("document.body.dataset.state === 'playing'", 10)
        browser.pump(2.5)
        browser.press(' ', 'Space', 32)
        browser.pump(2)
        for width, height in SIZES:
            browser.call('Emulation.setDeviceMetricsOverride', width=width, height=height, deviceScaleFactor=1,
                         mobile=False)
            browser.pump(0.5)
            canvas = browser.evaluate("[document.getElementById('canvas').width, "
                                      "document.getElementById('canvas').height]")
            frames0, cpu0, t0 = browser.evaluate(FRAMES_SHOWN), task_seconds(browser), time.monotonic()
            walking(browser, MEASURE_SECONDS)
            frames1, cpu1, t1 = browser.evaluate(FRAMES_SHOWN), task_seconds(browser), time.monotonic()
            frames = max(1, frames1 - frames0)
            figures[(width, height)] = {'fps': frames / (t1 - t0), 'cpu': 1000 * (cpu1 - cpu0) / frames,
                                        'canvas': canvas}
    finally:
        browser.close()
        site.close()
    return figures


def native_figures(build):
    env = dict(os.environ, BENCH_SIZES=' '.join(f'{w}x{h}' for w, h in SIZES),
               BENCH_DISPLAY=os.environ.get('BENCH_DISPLAY', ':92'))
    out = subprocess.run([sys.executable, 'bench/real/run.py', build, '1'], env=env, capture_output=True,
                         text=True, check=True).stdout
    figures = {}
    for width, height in SIZES:
        cpu = re.search(rf'^CPU ms/frame {width}x{height}\s+(\S+)\s+(\S+)', out, re.M)
        fps = re.search(rf'^fps {width}x{height}\s+(\S+)\s+(\S+)', out, re.M)
        figures[(width, height)] = {'cpu': float(cpu.group(2)), 'fps': float(fps.group(2))}
    return figures


def main():
    parser = argparse.ArgumentParser(description='The web page against the desktop game: fps and CPU per frame.')
    parser.add_argument('site', type=Path, help='the site folder make web built')
    parser.add_argument('native_build', help='a desktop build with TELMARCH_BENCH=ON (make bench-real builds one)')
    args = parser.parse_args()
    web = browser_figures(args.site)
    native = native_figures(args.native_build)
    load = os.getloadavg()
    print(f'Web page in headless chromium against the desktop game, walking in the first lesson room; '
          f'load average {load[0]:.1f}')
    print(f"{'size':>10} {'web fps':>8} {'web CPU ms/frame':>17} {'desktop fps':>12} "
          f"{'desktop CPU ms/frame':>21} {'CPU ratio':>10}")
    for size in SIZES:
        w, n = web[size], native[size]
        print(f'{size[0]:>4}x{size[1]:<5} {w["fps"]:8.1f} {w["cpu"]:17.2f} {n["fps"]:12.1f} {n["cpu"]:21.2f} '
              f'{w["cpu"] / n["cpu"]:10.2f}')


if __name__ == '__main__':
    main()
