// Prints the first draws of each kind from a few seeds, so that every build
// (desktop, browser, Windows) can be held to the same table:
//
//   telmarch_draw_table > draws.txt; diff draws.txt tests/data/draw_table.txt
//
// Reals are printed as the whole number of 2^-53 steps they are, so that no
// platform's way of printing a double can make two equal tables differ.
#include <cstdint>
#include <iostream>
#include <vector>

#include "platform/random.hpp"

int main() {
    for (const std::uint64_t seed : {0ULL, 1ULL, 14ULL, 12345ULL, 20261215ULL}) {
        Random::seed(seed);
        std::cout << "seed " << seed << "\n  uniform_int(0, 100):";
        for (int i = 0; i < 12; ++i) std::cout << ' ' << Random::uniform_int(0, 100);
        std::cout << "\n  uniform_int(1, 101):";
        for (int i = 0; i < 6; ++i) std::cout << ' ' << Random::uniform_int(1, 101);
        std::cout << "\n  uniform_int(-3, 3):";
        for (int i = 0; i < 6; ++i) std::cout << ' ' << Random::uniform_int(-3, 3);
        std::cout << "\n  uniform_real() * 2^53:";
        for (int i = 0; i < 4; ++i) std::cout << ' ' << static_cast<std::uint64_t>(Random::uniform_real() * 0x1.0p53);
        const std::vector<char> facings = {'U', 'D', 'L', 'R'};
        std::cout << "\n  choice(UDLR): ";
        for (int i = 0; i < 12; ++i) std::cout << Random::choice(facings);
        std::vector<int> order = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        Random::shuffle(order);
        std::cout << "\n  shuffle(0..9):";
        for (const int n : order) std::cout << ' ' << n;
        std::cout << '\n';
    }
    return std::cout ? 0 : 1;
}
