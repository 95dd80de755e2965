#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

// The game's one source of chance. Tests seed it to make a run repeatable.
// The engine's raw 64-bit output is fixed by the standard, but the standard
// library's distributions and shuffle are not: the browser's library drew
// other enemies' moves from the same seed than the desktop's. So every draw
// below is made here from the raw output, the same on every build, and a
// seeded run (a test, a replay) plays the same game everywhere.
class Random {
public:
    static void seed(std::uint64_t value) { engine().seed(value); }

    // A whole number from low to high, both included.
    static int uniform_int(int low, int high) {
        const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
        return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(below(span)));
    }
    // A real number in [0, 1): the raw output's top 53 bits, as many as a double holds.
    static double uniform_real() { return static_cast<double>(engine()() >> 11) * 0x1.0p-53; }

    template <class T>
    static const T& choice(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(items.size()))];
    }

    // Every order equally likely (Fisher and Yates, from the back).
    template <class T>
    static void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(i))]);
        }
    }

private:
    // Uniform in [0, span) for 0 < span: the raw outputs below 2^64 mod span
    // are drawn again, so that no remainder comes up more often than another.
    static std::uint64_t below(std::uint64_t span) {
        const std::uint64_t refused = (0 - span) % span;
        std::uint64_t raw = engine()();
        while (raw < refused) raw = engine()();
        return raw % span;
    }

    static std::mt19937_64& engine() {
        static std::mt19937_64 instance{std::random_device{}()};
        return instance;
    }
};
