/*
 * Checks uncovered() by brute force: for each screen pixel it counts the returned rectangles that
 * hold it and compares that with whether a cover holds it. The area sum then catches what the
 * pixel walk cannot see. How the remainder is split into rectangles is left free.
 */
#include "platform/geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 1LL makes the product long long before it can overflow an int.
long long area(const std::vector<Rect>& rects) {
    long long sum = 0;
    for (const Rect& r : rects) sum += 1LL * r.w * r.h;
    return sum;
}

// Right and bottom edges are exclusive, so rectangles that touch share no pixel.
bool inside(int x, int y, const Rect& r) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

}  // namespace

TEST(Uncovered, LeavesExactlyThePixelsThatNoCoverOverlaps) {
    const Rect screen{0, 0, 40, 30};
    struct Case {
        const char* name;
        std::vector<Rect> covers;
    };
    const Case cases[] = {
        {"nothing covered", {}},
        {"all covered", {{0, 0, 40, 30}}},
        {"room and sidebar with a strip between", {{12, 0, 28, 30}, {0, 0, 11, 27}}},
        {"a hole in the middle", {{10, 10, 5, 5}}},
        {"overlapping covers reaching past the edges", {{-5, -5, 20, 20}, {10, 10, 40, 40}}},
        {"a cover wholly outside", {{50, 50, 10, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Rect> left = uncovered(screen, c.covers);
        long long expected = 0;
        for (int y = 0; y < screen.h; ++y) {
            for (int x = 0; x < screen.w; ++x) {
                bool covered = false;
                for (const Rect& cover : c.covers) covered = covered || inside(x, y, cover);
                int count = 0;
                for (const Rect& r : left) count += inside(x, y, r) ? 1 : 0;
                ASSERT_EQ(count, covered ? 0 : 1) << x << "," << y;  // each pixel once, or not at all
                expected += covered ? 0 : 1;
            }
        }
        // Pieces reaching outside the screen escape the loops above but would add to this sum.
        // With the room and sidebar, 1200 - 840 - 297 leaves 63 pixels.
        EXPECT_EQ(area(left), expected);
    }
}
