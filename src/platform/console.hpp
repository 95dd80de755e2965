#pragma once

// Connects standard output to the console the program was started from. A
// Windows game is built without a console of its own, so that a double-click
// opens no black window; started from a command prompt, its --help, --version
// and failure lines still appear there. Output that is already redirected (a
// pipe, a file) stays where it goes. Elsewhere this does nothing.
void use_parent_console();
