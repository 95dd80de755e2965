#include "platform/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

// The draws are the game's own, so these hold them to what the standard's
// distributions promised: within bounds, every value as likely as another.
// (Their exact numbers are held to tests/data/draw_table.txt on every build.)
namespace {

// Pearson's statistic of counts that should all be `expected`.
double chi_squared(const std::vector<int>& counts, double expected) {
    double sum = 0;
    for (const int c : counts) sum += (c - expected) * (c - expected) / expected;
    return sum;
}

// The statistic's bound at p = 0.001 for `freedom` degrees of freedom (Wilson
// and Hilferty's approximation, within a few per cent): a fair draw passes
// all but once in a thousand seeds, and the seeds here are fixed.
double bound(int freedom) {
    const double k = freedom;
    const double z = 3.09;
    const double t = 1 - 2 / (9 * k) + z * std::sqrt(2 / (9 * k));
    return k * t * t * t;
}

}  // namespace

TEST(Random, WholeNumbersStayInTheirRangeAndReachBothEnds) {
    struct Range {
        int low, high;
    };
    const std::vector<Range> ranges = {
        {0, 0}, {5, 5}, {-3, 3}, {0, 1}, {1, 101}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}};
    Random::seed(7);
    for (const Range r : ranges) {
        int lowest = INT_MAX, highest = INT_MIN;
        for (int i = 0; i < 5000; ++i) {
            const int n = Random::uniform_int(r.low, r.high);
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
        }
        EXPECT_EQ(lowest, r.low) << r.low << ".." << r.high;
        EXPECT_EQ(highest, r.high) << r.low << ".." << r.high;
    }
    // The whole range of an int: both signs come up.
    int negative = 0;
    for (int i = 0; i < 1000; ++i) negative += Random::uniform_int(INT_MIN, INT_MAX) < 0;
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
}

TEST(Random, EveryValueIsAsLikelyAsAnother) {
    Random::seed(20270103);
    constexpr int DRAWS = 110000;
    // A span that does not divide 2^64, where a plain remainder would lean.
    std::vector<int> whole(11, 0);
    for (int i = 0; i < DRAWS; ++i) ++whole[static_cast<std::size_t>(Random::uniform_int(-5, 5) + 5)];
    EXPECT_LT(chi_squared(whole, DRAWS / 11.0), bound(10));

    std::vector<int> real(20, 0);
    for (int i = 0; i < DRAWS; ++i) {
        const double x = Random::uniform_real();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ++real[static_cast<std::size_t>(x * 20)];
    }
    EXPECT_LT(chi_squared(real, DRAWS / 20.0), bound(19));

    const std::vector<char> facings = {'U', 'D', 'L', 'R'};
    std::map<char, int> chosen;
    for (int i = 0; i < DRAWS; ++i) ++chosen[Random::choice(facings)];
    std::vector<int> counts;
    for (const auto& [facing, count] : chosen) counts.push_back(count);
    ASSERT_EQ(counts.size(), facings.size());
    EXPECT_LT(chi_squared(counts, DRAWS / 4.0), bound(3));
}

TEST(Random, EveryOrderOfAShuffleIsAsLikelyAsAnother) {
    Random::seed(3);
    constexpr int SHUFFLES = 60000;
    std::map<std::vector<int>, int> orders;
    for (int i = 0; i < SHUFFLES; ++i) {
        std::vector<int> items = {1, 2, 3};
        Random::shuffle(items);
        ++orders[items];
    }
    std::vector<int> counts;
    for (const auto& [order, count] : orders) counts.push_back(count);
    ASSERT_EQ(counts.size(), 6u);
    EXPECT_LT(chi_squared(counts, SHUFFLES / 6.0), bound(5));

    // Nothing is lost or doubled, and the empty and single lists are left alone.
    std::vector<int> many(50);
    for (int i = 0; i < 50; ++i) many[static_cast<std::size_t>(i)] = i;
    Random::shuffle(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 50; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    std::vector<int> none, one = {4};
    Random::shuffle(none);
    Random::shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(Random, TheSameSeedDrawsTheSameGame) {
    auto draws = [](std::uint64_t seed) {
        Random::seed(seed);
        std::vector<double> drawn;
        for (int i = 0; i < 20; ++i) drawn.push_back(Random::uniform_int(0, 1000) + Random::uniform_real());
        return drawn;
    };
    EXPECT_EQ(draws(14), draws(14));
    EXPECT_NE(draws(14), draws(15));
}
