#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "game_speed.hpp"
#include "platform/input_backend.hpp"

// What the player asked for on the command line. Nothing here changes what
// the game does without arguments, and nothing moves the resource root.
struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    // Start in desktop fullscreen instead of the 800 x 450 window.
    bool fullscreen = false;
    // Write the run to this file as it is played.
    std::string record;
    // Play the run in this file back instead of taking the player's input.
    std::string replay;
    // With replay: without a window or sound, as fast as the machine goes.
    bool fast = false;
    // Show the run's time and the floor's in the sidebar, and the splits at the way out.
    bool timer = false;
    // The game's speed in percent: 100, 75 or 50.
    int speed = GameSpeed::FULL;
    // Blows, heals and blasts flash softly, never more than three times a second.
    bool calm_flashes = false;
    // The keys chosen for the game's actions (--keys, key_choice).
    KeyPlaces keys;
    // Play the floors below this folder instead of the installed dungeon.
    std::string dungeon;
    // Open the dungeon editor on the floors below this folder.
    std::string edit;
    // For Refuse: the argument that was not understood, or what is wrong
    // with the arguments when each is understood alone.
    std::string unknown;
    std::string problem;
};

// Reads the arguments after the program name; the last of --fullscreen and
// --windowed wins, and the first argument that is not understood refuses, as
// do --record with --replay, --fast without --replay, --dungeon with either
// and --speed with --replay (a replay plays at the speed it was recorded at).
CommandLine parse_command_line(const std::vector<std::string>& arguments);

// The exit status of a command line answered without starting the game:
// prints the help, the version or the refusal to `out`. Play returns -1.
int answer_command_line(const CommandLine& line, std::ostream& out);

// "Telmarch2 – Vesperhold 0.2.0"
std::string version_text();
