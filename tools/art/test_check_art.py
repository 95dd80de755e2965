#!/usr/bin/python3
"""Tests of check_art.py's reading of room backgrounds: a background stored
at any whole number of pixels per tile gives the same art grid, and one that
is not 13 x 9 square tiles is refused by name instead of crashing.

    /usr/bin/python3 tools/art/test_check_art.py
"""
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


if __name__ == "__main__":
    unittest.main()
