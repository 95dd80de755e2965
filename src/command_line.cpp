#include "command_line.hpp"

#include <ostream>

#include "build_info.hpp"
#include "platform/file_check.hpp"

namespace {

constexpr const char* USAGE = R"(Usage: telmarch [--fullscreen | --windowed]
A top-down action game: walk the dungeon room by room, find the keys, fight
with sword, bow and bombs, and take the stairs down to the way out.

Options:
  --fullscreen   start in desktop fullscreen
  --windowed     start in an 800 x 450 window (the default)
  -h, --help     show this help and exit
  --version      show the version and exit

Controls:
  Walk, choose a menu entry    W A S D or the arrow keys; gamepad hat or stick
  Attack, pick the menu entry  Space; gamepad button 0
  Swap sword and bow           E; gamepad button 1 or 2
  Lay a bomb                   Q; gamepad button 3
  Fullscreen on and off        F11 or Alt+Enter
  Quit                         Escape or the window's close button
Letter keys count by their place, as on a US keyboard, on every layout.
)";

}  // namespace

CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (argument == "-h" || argument == "--help") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (argument == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        if (argument == "--fullscreen" || argument == "--windowed") {
            line.fullscreen = argument == "--fullscreen";
            continue;
        }
        line.action = CommandLine::Action::Refuse;
        line.unknown = argument;
        return line;
    }
    return line;
}

std::string version_text() { return std::string("Telmarch2 \u2013 Vesperhold ") + build_info::VERSION; }

int answer_command_line(const CommandLine& line, std::ostream& out) {
    switch (line.action) {
        case CommandLine::Action::Play: return -1;
        // An answer that could not be written (a full disk) is no answer.
        case CommandLine::Action::Help: out << USAGE << std::flush; return out ? 0 : 1;
        case CommandLine::Action::Version: out << version_text() << std::endl; return out ? 0 : 1;
        case CommandLine::Action::Refuse:
            out << "telmarch: unknown option '" << file_check::readable(line.unknown, 200)
                << "' (try 'telmarch --help')" << std::endl;
            return 2;
    }
    return -1;
}
