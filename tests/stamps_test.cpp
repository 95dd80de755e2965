/*
 * Compares two lists of stamps, the last frame's and this one's, and checks which areas of the
 * screen areas_to_redraw asks for. Each case is one row of a table, run by a single loop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stamps.hpp"

namespace {

// Has 360000 pixels, so the 700 by 400 picture, with 280000, is past the half at which everything
// is drawn.
const Rect SCREEN{0, 0, 800, 450};

// Three small pictures of their own; a stamp is one of them at a place.
struct Pictures {
    // a and b look alike on purpose: only which picture it is tells them apart.
    Picture a = Picture::blank(10, 10);
    Picture b = Picture::blank(10, 10);
    Picture c = Picture::blank(20, 20);
};

// The places in the stamps give 0 for width and height; the expected areas have the picture's
// size, so b at (200, 100) becomes {200, 100, 10, 10}.
struct Case {
    std::string what;
    std::vector<Stamp> before;
    std::vector<Stamp> now;
    std::vector<Rect> redrawn;
};

TEST(Stamps, WhatIsDrawnAgainIsWhereSomethingCameWentOrMovedOrEverythingWhenTheOrderChanged) {
    const Pictures p;
    const std::vector<Case> cases = {
        {"nothing changed",
         {{p.a, {0, 0, 0, 0}}, {p.b, {100, 100, 0, 0}}},
         {{p.a, {0, 0, 0, 0}}, {p.b, {100, 100, 0, 0}}},
         {}},
        {"a stamp moved: where it was and where it is",
         {{p.a, {0, 0, 0, 0}}, {p.b, {100, 100, 0, 0}}},
         {{p.a, {0, 0, 0, 0}}, {p.b, {200, 100, 0, 0}}},
         {{200, 100, 10, 10}, {100, 100, 10, 10}}},
        {"a stamp came", {{p.a, {0, 0, 0, 0}}}, {{p.a, {0, 0, 0, 0}}, {p.c, {50, 60, 0, 0}}}, {{50, 60, 20, 20}}},
        {"a stamp went", {{p.a, {0, 0, 0, 0}}, {p.c, {50, 60, 0, 0}}}, {{p.a, {0, 0, 0, 0}}}, {{50, 60, 20, 20}}},
        {"an equal picture that is not the same one is drawn again",
         {{p.a, {0, 0, 0, 0}}},
         {{p.b, {0, 0, 0, 0}}},
         {{0, 0, 10, 10}}},
        {"two stamps that stayed swapped their order: they may overlap the other way",
         {{p.a, {0, 0, 0, 0}}, {p.b, {5, 5, 0, 0}}},
         {{p.b, {5, 5, 0, 0}}, {p.a, {0, 0, 0, 0}}},
         {SCREEN}},
        {"overlapping places are joined, so no pixel is drawn twice",
         {{p.a, {0, 0, 0, 0}}},
         {{p.a, {5, 5, 0, 0}}},
         {{0, 0, 15, 15}}},
        // Half-transparent pictures drawn twice at one place show darker than once.
        {"one of two like stamps at one place went",
         {{p.a, {0, 0, 0, 0}}, {p.a, {0, 0, 0, 0}}, {p.b, {100, 100, 0, 0}}},
         {{p.a, {0, 0, 0, 0}}, {p.b, {100, 100, 0, 0}}},
         {{0, 0, 10, 10}}},
        {"like stamps at one place, all kept",
         {{p.a, {0, 0, 0, 0}}, {p.a, {0, 0, 0, 0}}},
         {{p.a, {0, 0, 0, 0}}, {p.a, {0, 0, 0, 0}}},
         {}},
        {"places are clipped to the screen", {}, {{p.c, {790, 440, 0, 0}}}, {{790, 440, 10, 10}}},
        {"a place wholly off the screen draws nothing", {}, {{p.c, {900, 0, 0, 0}}}, {}},
        {"more than half the screen changed: one full drawing",
         {},
         {{Picture::blank(700, 400), {0, 0, 0, 0}}},
         {SCREEN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lists must match in order too: a moved stamp gives its new place first, then the old
        // one.
        EXPECT_EQ(areas_to_redraw(c.before, c.now, SCREEN), c.redrawn);
    }
}

}  // namespace
