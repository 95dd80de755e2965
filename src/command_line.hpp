#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What the player asked for on the command line. Nothing here changes what
// the game does without arguments, and nothing moves the resource root.
struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // Start in desktop fullscreen instead of the 800 x 450 window.
    bool fullscreen = false;
    // For Refuse: the argument that was not understood.
    std::string unknown;
};

// Reads the arguments after the program name; the last of --fullscreen and
// --windowed wins, and the first argument that is not understood refuses.
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The exit status of a command line answered without starting the game:
// prints the help, the version or the refusal to `out`. Play returns -1.
int answer_command_line(const CommandLine& line, std::ostream& out);

// "Telmarch2 – Vesperhold 0.2.0"
std::string version_text();
