#pragma once

#include <ostream>
#include <string>
#include <vector>

// The level tool's command line (telmarch-levels): check, solve, look for
// soft locks, check the fairness rules, and lay out room files.
namespace level {

// Runs the command line `args` (without the program's name), printing to
// `out`; returns the exit status: 0 sound, 1 a problem found, 2 a command
// line it does not understand.
int run_cli(const std::vector<std::string>& args, std::ostream& out);

}  // namespace level
