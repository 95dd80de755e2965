/*
 * Checks that a grid coordinate keeps to x 0 to 12 and y 0 to 8, both when it is made and when it
 * is written later, and that positions compare by value.
 */
#include <gtest/gtest.h>

#include "base/position.hpp"

TEST(Position, AcceptsEveryTileOfTheGrid) {
    EXPECT_NO_THROW(Position(0, 0));
    EXPECT_NO_THROW(Position(12, 8));
}

TEST(Position, RefusesOffGridCoordinatesWithFixedMessage) {
    for (auto [x, y] : {std::pair{13, 0}, {0, 9}, {-1, 4}, {4, -1}}) {
        try {
            Position p(x, y);
            FAIL() << "accepted " << x << "," << y;
        } catch (const GameError& e) {
            EXPECT_STREQ(e.what(), "Position out of bounds");
        }
    }
}

TEST(Position, FailedWriteLeavesCoordinateUnchanged) {
    Position p(5, 5);
    // 13 is one past the largest x, so the write throws; the old 5 has to survive the throw.
    EXPECT_THROW(p.set_x(13), GameError);
    EXPECT_EQ(p.x(), 5);
    EXPECT_THROW(p.set_y(-1), GameError);
    EXPECT_EQ(p.y(), 5);
    p.set_x(12);
    EXPECT_EQ(p.x(), 12);
}

TEST(Position, ComparesByValueAndUnpacks) {
    EXPECT_EQ(Position(3, 4), Position(3, 4));
    EXPECT_NE(Position(3, 4), Position(4, 3));
    auto [x, y] = Position(7, 2);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 2);
}
