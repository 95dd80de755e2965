#pragma once

#include <string>

// Connects standard output to the console the program was started from. A
// Windows game is built without a console of its own, so that a double-click
// opens no black window; started from a command prompt, its --help, --version
// and failure lines still appear there. Output that is already redirected (a
// pipe, a file) stays where it goes. Elsewhere this does nothing.
void use_parent_console();

// Prints the one line the game ends with on standard output. A Windows game
// started by a double-click has no output anyone reads (neither a console of
// its own nor one it attached to, nor a redirection): it also shows the line in
// a message box titled `title`, and returns once the player has closed it.
void report_failure(const std::string& title, const std::string& line);
