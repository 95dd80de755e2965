#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Plain pixel geometry shared by the platform layer and the game.
struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool operator==(const Rect&) const = default;
};

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;
    bool operator==(const Color&) const = default;
};

// The overlap of two rectangles; empty (no width or height) when they do not meet.
inline Rect overlap(Rect a, Rect b) {
    const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x0 >= x1 || y0 >= y1) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

inline bool is_empty(Rect r) { return r.w <= 0 || r.h <= 0; }

// The smallest rectangle holding both.
inline Rect bounding(Rect a, Rect b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

// The parts of `area` that none of `covers` overlaps, as rectangles that do not
// overlap each other.
inline std::vector<Rect> uncovered(Rect area, const std::vector<Rect>& covers) {
    std::vector<Rect> left{area};
    for (const Rect& c : covers) {
        std::vector<Rect> next;
        for (const Rect& r : left) {
            const Rect o = overlap(r, c);
            if (is_empty(o)) {
                next.push_back(r);
                continue;
            }
            const int x0 = o.x, x1 = o.x + o.w, y0 = o.y, y1 = o.y + o.h;
            // Full-width bands above and below the overlap, then what is left and right of it.
            if (r.y < y0) next.push_back({r.x, r.y, r.w, y0 - r.y});
            if (y1 < r.y + r.h) next.push_back({r.x, y1, r.w, r.y + r.h - y1});
            if (r.x < x0) next.push_back({r.x, y0, x0 - r.x, y1 - y0});
            if (x1 < r.x + r.w) next.push_back({x1, y0, r.x + r.w - x1, y1 - y0});
        }
        left = std::move(next);
    }
    return left;
}
