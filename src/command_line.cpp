/*
 * Turns the program's arguments into a CommandLine and answers those that need no game.
 * parse_command_line walks the list once, filling fields as it goes, and refuses at once what it
 * cannot read; options that exclude each other are compared only after the walk, when the fields
 * are complete. Parsing prints nothing: the outcome sits in `action`, `problem` and `unknown`, and
 * answer_command_line turns these into text and an exit status. The editor's shortcuts are put
 * into the help text only when it is printed.
 */
#include "command_line.hpp"

#include <ostream>

#include "build_info.hpp"
#include "key_choice.hpp"
#include "editor/palette.hpp"
#include "platform/file_check.hpp"

namespace {

// Printed as it stands but for the @EDITOR_KEYS@ mark at its end, which answer_command_line
// replaces with the editor's shortcuts. The mark must stay here once and unchanged: the search for
// it has no fallback, and the replacement would throw if it were gone.
constexpr const char* USAGE = R"(Usage: telmarch [--fullscreen | --windowed] [--timer] [--record FILE | --dungeon DIR]
                [--speed PERCENT] [--calm-flashes] [--keys KEYS]
       telmarch --replay FILE [--fast] [--timer]
       telmarch --edit DIR [--fullscreen | --windowed]
A top-down action game: walk the dungeon room by room, find the keys, fight
with sword, bow and bombs, and take the stairs down to the way out.

Options:
  --fullscreen    start in desktop fullscreen
  --windowed      start in an 800 x 450 window (the default)
  --timer         show the run's time and the floor's in the sidebar; at the
                  way out print the total, each floor's time, hearts lost
                  and deaths
  --record FILE   write the run to FILE as you play (a few KB a minute);
                  at the end print the game time, rooms and floors reached,
                  lives lost and how the run ended
  --replay FILE   play the run in FILE back in the window at its own pace,
                  checking every second that the game goes as recorded;
                  Escape or closing the window stops it. Prints the same
                  last line as the recording; where the game goes
                  otherwise, exits with 1 naming the first frame checked
                  after it did
  --fast          with --replay: play it back as fast as the machine can,
                  without sound, in a window drawn in memory only (SDL's
                  offscreen video driver), so nothing is shown
  --dungeon DIR   play the floors below DIR (folders 00, 01, ... of room
                  files, as in the game's res/lvl) with the installed
                  pictures and music, or DIR's own room backgrounds
                  (DIR/img/room/) and tracks (DIR/sound/); a problem the
                  level checker (telmarch-levels check) finds is printed
                  as one line
  --edit DIR      open the dungeon editor on the floors below DIR (a copy
                  of res/lvl, or an empty folder, which gets floor 00 and
                  a first room); its keys are listed below and under F1
  --speed PERCENT play at 50 or 75 percent of the game's speed (or 100, the
                  default): walking, blows, arrows, bombs and animations
                  all take longer, for more time to see and answer; a
                  recording keeps its speed and replays at it
  --calm-flashes  soften the flashes of blows, heals and bomb blasts for
                  players sensitive to flashing light: no part of the
                  screen flashes more than three times a second (WCAG
                  2.3.1's threshold)
  --keys KEYS     your own keys: a layout for one hand, or ACTION=KEY,...
                  (up, left, down, right, attack, swap, bomb, map) with
                  SDL's key names as on a US keyboard (I, Space, Left,
                  Right Shift, Keypad 8), or a layout and then pairs
                  (right-hand,attack=Return); an action given a key is
                  read there alone, the menu too; Escape still quits
                    left-hand   W A S D walk, Space attack, E swap,
                                Q bomb, F map (no arrow keys)
                    right-hand  I J K L walk, Space attack, U swap,
                                O bomb, H map
  -h, --help      show this help and exit
  --version       show the version and exit

Controls:
  Walk, choose a menu entry    W A S D or the arrow keys; gamepad hat or stick
  Attack, pick the menu entry  Space; gamepad button 0
  Swap sword and bow           E; gamepad button 1 or 2
  Lay a bomb                   Q; gamepad button 3
  Map of the floor, and back   M; gamepad button 4 (play holds still meanwhile)
  Fullscreen on and off        F11 or Alt+Enter
  Quit                         Escape or the window's close button
Letter keys count by their place, as on a US keyboard, on every layout.

In the editor (--edit DIR):
@EDITOR_KEYS@)";

}  // namespace

// The first argument that settles the matter ends the walk: `--help --nonsense` gives the help,
// `--nonsense --help` a refusal. Later arguments are then not read, and the rules on pairs of
// options are not applied.
CommandLine parse_command_line(const std::vector<std::string>& arguments) {
    CommandLine line;
    for (auto at = arguments.begin(); at != arguments.end(); ++at) {
        // This reference stays on the option itself when `at` moves on to its value, so the
        // messages below can still name the option.
        const std::string& argument = *at;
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
        if (argument == "--fast" || argument == "--timer") {
            (argument == "--fast" ? line.fast : line.timer) = true;
            continue;
        }
        if (argument == "--record" || argument == "--replay") {
            // `at` is moved first, and the test for the end must come before `at->empty()`, which
            // would otherwise read past the list. The value is taken whatever it looks like:
            // `--record --timer` records to a file named --timer and shows no timer.
            if (++at == arguments.end() || at->empty()) {
                line.action = CommandLine::Action::Refuse;
                line.problem = argument + " needs the name of a file";
                return line;
            }
            (argument == "--record" ? line.record : line.replay) = *at;
            continue;
        }
        if (argument == "--edit") {
            if (++at == arguments.end() || at->empty()) {
                line.action = CommandLine::Action::Refuse;
                line.problem = "--edit needs the name of a folder";
                return line;
            }
            line.edit = *at;
            continue;
        }
        if (argument == "--keys") {
            const key_choice::Choice choice = key_choice::read(++at == arguments.end() ? "" : *at);
            if (!choice.problem.empty()) {
                line.action = CommandLine::Action::Refuse;
                line.problem = choice.problem;
                return line;
            }
            line.keys = choice.places;
            continue;
        }
        if (argument == "--calm-flashes") {
            line.calm_flashes = true;
            continue;
        }
        if (argument == "--speed") {
            const std::string percent = ++at == arguments.end() ? "" : *at;
            // Only the three exact spellings count: '75' gives 75, while '075', '75%' and a
            // missing value give 0. Comparing text instead of converting it means that no input
            // can throw here.
            line.speed = percent == "50" ? 50 : percent == "75" ? 75 : percent == "100" ? 100 : 0;
            if (!GameSpeed::offered(line.speed)) {
                line.action = CommandLine::Action::Refuse;
                line.problem = "--speed takes 50, 75 or 100 (percent of the game's speed), not '" +
                               file_check::readable(percent) + "'";
                return line;
            }
            continue;
        }
        if (argument == "--dungeon") {
            if (++at == arguments.end() || at->empty()) {
                line.action = CommandLine::Action::Refuse;
                line.problem = "--dungeon needs the name of a folder";
                return line;
            }
            line.dungeon = *at;
            continue;
        }
        // Whatever matched no option above lands here, a bare word or an empty argument as well.
        // It goes to `unknown`, not to `problem`, and so gets the 'unknown option' wording when
        // answered.
        line.action = CommandLine::Action::Refuse;
        line.unknown = argument;
        return line;
    }
    // An empty name was refused in the loop, so empty() here means that the option was not given.
    // Standing after the loop, these rules hold in whichever order the options came. Only the
    // first broken rule is reported: --record, --replay and --dungeon together name just the first
    // two.
    if (!line.record.empty() && !line.replay.empty()) {
        line.action = CommandLine::Action::Refuse;
        line.problem = "--record and --replay cannot go together";
    } else if (!line.dungeon.empty() && (!line.record.empty() || !line.replay.empty())) {
        // A run is tied to the installed data it was played on.
        line.action = CommandLine::Action::Refuse;
        line.problem = "--dungeon cannot go with --record or --replay";
    } else if (!line.edit.empty() && (!line.record.empty() || !line.replay.empty() || !line.dungeon.empty())) {
        line.action = CommandLine::Action::Refuse;
        line.problem = "--edit cannot go with --record, --replay or --dungeon";
    } else if (line.speed != GameSpeed::FULL && !line.replay.empty()) {
        // Full speed asked for outright looks the same as no --speed at all, so `--speed 100
        // --replay FILE` passes and only a slower speed is refused.
        line.action = CommandLine::Action::Refuse;
        line.problem = "--speed cannot go with --replay: a replay plays at the speed it was recorded at";
    } else if (line.fast && line.replay.empty()) {
        line.action = CommandLine::Action::Refuse;
        line.problem = "--fast plays a replay: give it with --replay FILE";
    }
    return line;
}

std::string version_text() { return std::string("Telmarch2 \u2013 Vesperhold ") + build_info::VERSION; }

// Besides -1 for a game still to be started, the status is 0 for an answer written, 1 for one that
// could not be written and 2 for a refusal.
int answer_command_line(const CommandLine& line, std::ostream& out) {
    switch (line.action) {
        case CommandLine::Action::Play: return -1;
        // An answer that could not be written (a full disk) is no answer.
        case CommandLine::Action::Help: {
            std::string usage = USAGE;
            std::string keys;
            for (const std::string& shortcut : editor::shortcuts()) keys += "  " + shortcut + "\n";
            // 13 is the length of the mark, its two @ signs included. The mark is the last thing
            // in the text and each shortcut brings its own newline, so the help ends with a line
            // break.
            usage.replace(usage.find("@EDITOR_KEYS@"), 13, keys);
            // Flushed before `out` is tested: a failed write may show only when the buffered text
            // really goes out, and the status would otherwise be 0.
            out << usage << std::flush;
            return out ? 0 : 1;
        }
        case CommandLine::Action::Version: out << version_text() << std::endl; return out ? 0 : 1;
        case CommandLine::Action::Refuse:
            // A filled `problem` is a whole sentence about options that were understood; an empty
            // one means that `unknown` holds the argument to quote.
            if (!line.problem.empty()) {
                out << "telmarch: " << line.problem << " (try 'telmarch --help')" << std::endl;
                return 2;
            }
            out << "telmarch: unknown option '" << file_check::readable(line.unknown, 200)
                << "' (try 'telmarch --help')" << std::endl;
            return 2;
    }
    return -1;
}
