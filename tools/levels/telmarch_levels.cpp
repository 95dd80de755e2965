// telmarch-levels: the level rules on the command line (telmarch-levels --help).
#include <iostream>
#include <string>
#include <vector>

#include "level/cli.hpp"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return level::run_cli(args, std::cout);
}
