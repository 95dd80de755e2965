"""What the port tests (tools/web/web_test.py, tools/windows/test_release.py)
share: a tally of named checks, how far a picture is from the native one, and
where the player stands in a picture of the first lesson room."""

import numpy

# The player's hair, skin and shirt: nothing else in the first lesson room has them.
PLAYER_COLOURS = ((138, 58, 30), (242, 196, 150), (46, 154, 136))


class Checks:
    """Prints one line per check and counts them; `status` is the exit status."""

    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, what, ok, detail=""):
        if ok:
            self.passed += 1
            print("ok    %s%s" % (what, (" (%s)" % detail) if detail else ""), flush=True)
        else:
            self.failed += 1
            print("FAIL  %s%s" % (what, (": %s" % detail) if detail else ""), flush=True)
        return ok

    def summary(self):
        print("%d passed, %d failed" % (self.passed, self.failed), flush=True)
        return 1 if self.failed else 0


def rgb(picture):
    """A PIL picture or an array as signed RGB pixels, ready to subtract."""
    if hasattr(picture, "convert"):
        picture = picture.convert("RGB")
    return numpy.asarray(picture, dtype=numpy.int16)[:, :, :3]


def difference(picture, reference, tolerance=0):
    """(share of pixels off by more than `tolerance` in some channel, the
    largest difference), or None when the sizes differ."""
    a, b = rgb(picture), rgb(reference)
    if a.shape != b.shape:
        return None
    off = numpy.abs(a - b).max(axis=2)
    return float((off > tolerance).mean()), int(off.max())


def player_centre(picture):
    """The centre (x, y) of the player's colours, or None when they are not there."""
    pixels = rgb(picture)
    mask = numpy.zeros(pixels.shape[:2], dtype=bool)
    for colour in PLAYER_COLOURS:
        mask |= numpy.all(pixels == colour, axis=2)
    ys, xs = numpy.nonzero(mask)
    if len(xs) < 20:
        return None
    return float(xs.mean()), float(ys.mean())
