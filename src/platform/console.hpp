#pragma once

#include <string>

// Connects standard output to the console the program was started from. A
// Windows game is built without a console of its own, so that a double-click
// opens no black window; started from a command prompt, its --help, --version
// and failure lines still appear there. Output that is already redirected (a
// pipe, a file) stays where it goes. Elsewhere this does nothing.
void use_parent_console();

// From here on a line the game cannot write at once (a pipe or FIFO whose
// reader does not read, a full disk) is lost instead of making the game
// wait for it or silencing the lines after it: standard output is written
// only as far as it takes bytes without waiting, and std::cout stays good.
void never_wait_for_output();

// Prints the one line the game ends with on standard output. A Windows game
// started by a double-click has no output anyone reads (neither a console of
// its own nor one it attached to, nor a redirection): it also shows the line in
// a message box titled `title`, and returns once the player has closed it.
void report_failure(const std::string& title, const std::string& line);
