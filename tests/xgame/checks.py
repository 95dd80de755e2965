"""What the port tests (tests/web/web_test.py, tests/windows/test_release.py)
share: a tally of named checks, how far a picture is from the native one,
where the player stands in a picture of the first lesson room, and the parts
of a room's picture that show the player's way through floor 00."""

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


def player_tile(picture):
    """The room tile the player stands on, or None when the player is not there."""
    height, width = picture.height, picture.width
    tile = height // 9
    sidebar = width - 13 * tile
    centre = player_centre(picture.crop((sidebar, 0, width, height)))
    if centre is None:
        return None
    # The picture stands 1.5 tiles tall on its tile; these colours gather
    # about 0.22 tiles below the tile's top edge.
    return int(centre[0] // tile), int((centre[1] + tile * 0.28) // tile)


def sidebar_key_count(picture):
    """The sidebar's key counter (the number beside the key), as a picture."""
    tile = picture.height // 9
    sidebar = picture.width - 13 * tile
    return picture.crop((int(sidebar * 0.55), 3 * tile, sidebar, 4 * tile))


def locked_door(picture):
    """The top edge of room13's locked door (tile 6, 0), above where the
    player stands before it: its padlock while it is locked."""
    tile = picture.height // 9
    left = picture.width - 13 * tile + 6 * tile
    return picture.crop((left, 0, left + tile, tile // 2))


def room_only(picture):
    """The room without the sidebar."""
    tile = picture.height // 9
    return picture.crop((picture.width - 13 * tile, 0, picture.width, picture.height))
