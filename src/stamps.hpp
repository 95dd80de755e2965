#pragma once

#include <vector>

#include "platform/geometry.hpp"
#include "platform/picture.hpp"

// A picture drawn at a place in the screen: one entry of a frame's drawing.
struct Stamp {
    Picture picture;
    Rect at;
    // Where the picture lands: its place at its own size.
    Rect area() const { return {at.x, at.y, picture.width(), picture.height()}; }
};

// What must be drawn again between a frame shown (`before`) and the next
// (`now`), both in drawing order: the places of the stamps that came, went or
// moved, clipped to `whole` and joined where they overlap; or `whole` itself
// when stamps that stayed changed their order (they may now overlap the
// other way) or when so much changed that one full drawing is cheaper.
std::vector<Rect> areas_to_redraw(const std::vector<Stamp>& before, const std::vector<Stamp>& now, Rect whole);
