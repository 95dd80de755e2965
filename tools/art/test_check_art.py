#!/usr/bin/python3
"""Tests of check_art.py's reading of room backgrounds: a background stored
at any whole number of pixels per tile gives the same art grid, and one that
is not 13 x 9 square tiles is refused by name instead of crashing.

    /usr/bin/python3 tools/art/test_check_art.py
"""
import os
import shutil
import tempfile
import unittest

import numpy as np

from tools.art import check_art


def art_room(seed=7):
    """A random 13 x 9 room on the art grid (20 art pixels per tile)."""
    rng = np.random.default_rng(seed)
    room = rng.integers(0, 256, size=(9 * 20, 13 * 20, 4), dtype=np.uint8)
    room[..., 3] = 255
    return room


def stored(room, per_tile):
    """The room as a nearest-neighbour scaler stores it at `per_tile` pixels a tile."""
    ys = (np.arange(9 * per_tile) * 20 // per_tile)
    xs = (np.arange(13 * per_tile) * 20 // per_tile)
    return room[ys][:, xs]


class RoomArtPixels(unittest.TestCase):
    def test_whole_multiples_of_the_art_grid_read_back_exactly(self):
        room = art_room()
        for per_tile in (20, 40, 60, 100, 140):
            with self.subTest(per_tile=per_tile):
                np.testing.assert_array_equal(check_art.room_art_pixels(stored(room, per_tile), "r"), room)

    def test_other_whole_scales_give_a_full_art_grid_of_the_same_room(self):
        # at 30 or 64 pixels a tile art pixels are not whole; every art pixel
        # still comes from the stored pixel over its centre
        room = art_room()
        for per_tile in (30, 64):
            with self.subTest(per_tile=per_tile):
                back = check_art.room_art_pixels(stored(room, per_tile), "r")
                self.assertEqual(back.shape, room.shape)
                self.assertGreater((back == room).all(axis=-1).mean(), 0.6)

    def test_contrast_does_not_depend_on_the_stored_scale(self):
        room = art_room(3)
        figures = {per_tile: check_art.contrast("smoke", check_art.room_art_pixels(stored(room, per_tile), "r"))
                   for per_tile in (60, 100)}
        self.assertAlmostEqual(figures[60], figures[100], places=9)

    def test_a_picture_that_is_not_13_by_9_square_tiles_is_refused_by_name(self):
        for h, w in ((540, 781), (541, 780), (540, 540), (900, 780)):
            with self.subTest(size=(w, h)):
                with self.assertRaisesRegex(ValueError, "^room_odd.png: %d x %d pixels" % (w, h)):
                    check_art.room_art_pixels(np.zeros((h, w, 4), dtype=np.uint8), "room_odd.png")


# Sharma, Wu and Dalal (2005), Table 1: CIELAB pairs and their CIEDE2000
# differences, chosen to cover the formula's corners (the hue's turn through
# zero, a grey against a colour, the blue region's rotation term).
SHARMA_PAIRS = [
    ((50.0000, 2.6772, -79.7751), (50.0000, 0.0000, -82.7485), 2.0425),
    ((50.0000, 0.0000, 0.0000), (50.0000, -1.0000, 2.0000), 2.3669),
    ((50.0000, -1.0000, 2.0000), (50.0000, 0.0000, 0.0000), 2.3669),
    ((50.0000, 2.4900, -0.0010), (50.0000, -2.4900, 0.0009), 7.1792),
    ((50.0000, 2.5000, 0.0000), (73.0000, 25.0000, -18.0000), 27.1492),
    ((50.0000, 2.5000, 0.0000), (61.0000, -5.0000, 29.0000), 22.8977),
    ((50.0000, 2.5000, 0.0000), (56.0000, -27.0000, -3.0000), 31.9030),
    ((50.0000, 2.5000, 0.0000), (58.0000, 24.0000, 15.0000), 19.4535),
    ((60.2574, -34.0099, 36.2677), (60.4626, -34.1751, 39.4387), 1.2644),
    ((22.7233, 20.0904, -46.6940), (23.0331, 14.9730, -42.5619), 2.0373),
]


class Ciede2000(unittest.TestCase):
    def test_the_published_pairs(self):
        for first, second, expected in SHARMA_PAIRS:
            with self.subTest(first=first, second=second):
                self.assertAlmostEqual(float(check_art.ciede2000(first, second)), expected, places=4)


class KindsApart(unittest.TestCase):
    """Two kinds drawn alike fail for every eye; the shipped art passes."""

    def setUp(self):
        self.shipped = check_art.IMG
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)
        self.addCleanup(setattr, check_art, "IMG", self.shipped)

    def test_an_archer_drawn_as_a_saber_is_told_from_it_by_no_eye(self):
        enemy = os.path.join(self.folder, "enemy")
        shutil.copytree(os.path.join(self.shipped, "enemy"), enemy)
        shutil.rmtree(os.path.join(enemy, "archer"))
        shutil.copytree(os.path.join(enemy, "saber"), os.path.join(enemy, "archer"))
        check_art.IMG = self.folder
        rows, ok = check_art.kinds_apart_figures()
        self.assertFalse(ok)
        failed = [r for r in rows if r.startswith("FAIL")]
        self.assertEqual(len(failed), len(check_art.EYES))
        self.assertTrue(all("saber    / archer" in r for r in failed))

    def test_the_shipped_kinds_are_apart_for_every_eye(self):
        rows, ok = check_art.kinds_apart_figures()
        self.assertTrue(ok, "\n".join(rows))


if __name__ == "__main__":
    unittest.main()
