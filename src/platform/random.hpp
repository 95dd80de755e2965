#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

// The game's one source of chance. Tests seed it to make a run repeatable.
class Random {
public:
    static void seed(std::uint64_t value) { engine().seed(value); }

    // A whole number from low to high, both included.
    static int uniform_int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine()); }
    // A real number in [0, 1).
    static double uniform_real() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine()); }

    template <class T>
    static const T& choice(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(uniform_int(0, static_cast<int>(items.size()) - 1))];
    }

    template <class T>
    static void shuffle(std::vector<T>& items) {
        std::shuffle(items.begin(), items.end(), engine());
    }

private:
    static std::mt19937_64& engine() {
        static std::mt19937_64 instance{std::random_device{}()};
        return instance;
    }
};
