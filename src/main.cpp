#include <csignal>
#include <iostream>

#include "command_line.hpp"
#include "platform/console.hpp"
#include "telmarch20.hpp"

int main(int argc, char** argv) {
    use_parent_console();
#ifdef SIGPIPE
    // A closed standard output (a pipe whose reader quit) only loses our
    // lines; it must not end the game.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    // Help and version are answered before SDL starts, so they work without a display.
    const CommandLine line = parse_command_line({argv + 1, argv + argc});
    const int answered = answer_command_line(line, std::cout);
    if (answered >= 0) return answered;
    // From here a reader that does not read loses lines; it never holds up play.
    never_wait_for_output();
    return run(line);
}
