/*
 * Turns the words of a command line into one call of a level tool, and its result into printed
 * lines and an exit status. run_cli first sorts the words into options, accepted only for the
 * command they belong to, and operands. The commands puzzles, share, unshare and format are then
 * handled each in its own way. The rest share one path: a single folder is loaded, handed to the
 * tool, and the lines go out through print. A command line that makes no sense leaves through
 * refuse with 2, a problem found gives 1.
 */
#include "level/cli.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "level/check.hpp"
#include "level/fairness.hpp"
#include "level/floor_link.hpp"
#include "level/floor_pack.hpp"
#include "level/puzzles.hpp"
#include "level/room_model.hpp"
#include "level/softlock.hpp"
#include "level/solve.hpp"

namespace level {

namespace {

// Printed word for word by --help. Its figures are plain text, so a changed default, such as the 6
// x 4 zone that run_cli passes to find_puzzles, has to be changed here too.
constexpr const char* USAGE = R"(usage: telmarch-levels COMMAND [OPTIONS] ...

Checks a dungeon: a folder of floor directories (res/lvl), each holding the
room files of one floor, read the way the game reads them.

commands:
  check DIR        every floor can be played through: lines that parse, things
                   where the game allows them, doors in pairs, every room and
                   pickup in reach with the floor's keys, no stone that seals a
                   way, no way to get stuck; one line per problem, exit 1 on any
  solve DIR        the cheapest route through every floor, as the play-through
                   plays it: "floor F", then "leg ROOM X Y MOVES door:ROOM" or
                   "... stair:FLOOR" per room pass (U R D L a step, u r d l a
                   push, B a bomb); exit 1 when a floor cannot be finished
      --describe   the routes in words, with the floors' figures, instead
  softlock DIR     every room with movable stones searched for a push that
                   locks a door, stair or pickup away for good
  fairness DIR     the fairness rules (arrival-distance first-fight
                   heart-spacing late-heart unique-layout drops-in-reach
                   archer-in-line);
                   a rule not enforced only warns
      --enforce RULE[=FLOORS]   report RULE as errors (on the floors named,
                   comma-separated); "all" for every rule; may be repeated
      --path FLOOR=ROOM,ROOM,...  the floor's critical path as its design
                   names it, in place of the solver's route; may be repeated
  rooms DIR        every room as a 13 x 9 grid of characters, floor by floor
  puzzles SEED [COUNT [W H]]   search for movable-stone puzzles no push can
                   spoil, in a zone of W x H tiles (6 4) walled but for its
                   entrance: at least five pushes, two stones
  format FILE...   rewrite room files in the one canonical form (the words of
                   a line one blank apart, "\n" line ends, comments as written,
                   single blank lines)
      --check      rewrite nothing; name each file that is not in that form
                   and exit 1 if there is one
  share DIR FLOOR  the link to one floor of the dungeon: "#floor=" and the
                   floor's room files (canonical form), compressed and in
                   base64url; put it after the page's address
                   (index.html#floor=...) and the page plays that floor
  unshare LINK DIR the floor a link holds written as the floor folder
                   DIR/FLOOR/ (a whole address, "#floor=..." or "floor=...");
                   refuses a link that is damaged, too long (over 65536
                   characters), unpacks to over 256 KB or 100 rooms, names a
                   path outside the floor or holds a room the game's reader
                   refuses, and a floor folder that is already there
  --help           this text
)";

// Returns the status for a misunderstood command line, so that callers can report and leave in one
// statement. The message goes to the same stream as the results.
int refuse(std::ostream& out, const std::string& why) {
    out << "telmarch-levels: " << why << " (see telmarch-levels --help)" << std::endl;
    return 2;
}

// A lone "-" counts as an operand. A negative number such as "-5" counts as an option and is
// therefore refused as an unknown one.
bool is_option(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// The number of errors is reduced to 0 or 1: many systems keep only the low eight bits of an exit
// status, and 256 errors would look like none.
int print(std::ostream& out, const std::vector<std::string>& lines, int errors) {
    for (const std::string& line : lines) out << line << std::endl;
    return errors ? 1 : 0;
}

// Reads in binary so that line ends arrive as they are in the file; format compares the text byte
// for byte. A file that cannot be opened throws, an empty one gives an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compares each file with its canonical form. Rewriting files is a success and gives 0; with
// check_only the files stay as they are and a single difference gives 1.
int format(const std::vector<std::string>& files, bool check_only, std::ostream& out) {
    int differ = 0;
    for (const std::string& file : files) {
        std::string text;
        try {
            text = read_file(file);
        } catch (const std::exception& e) {
            out << e.what() << std::endl;
            // The first unreadable file ends the run; files before it in the list may already have
            // been rewritten.
            return 1;
        }
        const std::string tidy = canonical(text);
        // A file already in form is not written at all, so its time stamp stays as it was.
        if (tidy == text) continue;
        ++differ;
        if (check_only) {
            out << file << ": not in canonical form" << std::endl;
        } else {
            // Binary mode keeps "\n" from being translated on Windows. The unnamed stream is
            // closed at the end of the statement, before the message is printed.
            std::ofstream(file, std::ios::binary) << tidy;
            out << file << ": rewritten" << std::endl;
        }
    }
    return check_only && differ ? 1 : 0;
}

}  // namespace

int run_cli(const std::vector<std::string>& args, std::ostream& out) {
    if (args.empty()) return refuse(out, "no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << USAGE << std::flush;
        return 0;
    }
    bool describe = false, check_only = false;
    Enforced enforced;
    Paths paths;
    std::vector<std::string> operands;
    // Options and operands may be mixed in any order; operands keep the order in which they were
    // given.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            out << USAGE << std::flush;
            return 0;
        } else if (command == "solve" && arg == "--describe") {
            describe = true;
        } else if (command == "format" && arg == "--check") {
            // Each option is tied to its command, so "solve DIR --check" falls through to the
            // unknown option below.
            check_only = true;
        } else if (command == "fairness" && (arg == "--enforce" || arg.rfind("--enforce=", 0) == 0)) {
            std::string value;
            if (arg == "--enforce") {
                // Moves on to the next word, which becomes the value, and refuses if there is
                // none.
                if (++i == args.size()) return refuse(out, "--enforce needs a rule");
                value = args[i];
            } else {
                // Skips the ten characters of "--enforce=": "--enforce=late-heart=01" leaves
                // "late-heart=01" for enforce to split.
                value = arg.substr(10);
            }
            // Repeated options add up in enforced. An unknown rule name is a mistake in the
            // command line, hence status 2 and not 1.
            try {
                enforce(enforced, value);
            } catch (const std::invalid_argument& e) {
                return refuse(out, e.what());
            }
        } else if (command == "fairness" && arg == "--path") {
            if (++i == args.size() || args[i].find('=') == std::string::npos)
                return refuse(out, "--path needs FLOOR=ROOM,ROOM,...");
            const std::string floor = args[i].substr(0, args[i].find('='));
            std::vector<std::string>& rooms = paths[floor];
            // A second --path for the same floor replaces the first instead of adding to it.
            rooms.clear();
            std::stringstream list(args[i].substr(args[i].find('=') + 1));
            // Empty names are skipped, so "01=a,,b" gives floor 01 the rooms a and b.
            for (std::string room; std::getline(list, room, ',');)
                if (!room.empty()) rooms.push_back(room);
            // The fairness check reads the first room of a path without asking whether there is
            // one, so an empty path must not get through.
            if (rooms.empty()) return refuse(out, "--path needs FLOOR=ROOM,ROOM,...");
        } else if (is_option(arg)) {
            return refuse(out, "unknown option " + arg + " for " + command);
        } else {
            operands.push_back(arg);
        }
    }
    if (command == "puzzles") {
        std::vector<int> numbers;
        for (const std::string& operand : operands) {
            // Digits only, and nine at most: 999999999 still fits a 32-bit int, so stoi cannot
            // overflow.
            if (operand.empty() || operand.find_first_not_of("0123456789") != std::string::npos || operand.size() > 9)
                return refuse(out, "puzzles wants whole numbers: SEED [COUNT [W H]]");
            numbers.push_back(std::stoi(operand));
        }
        // Three numbers would be a width without a height, so only one, two or four are accepted.
        if (numbers.empty() || numbers.size() == 3 || numbers.size() > 4)
            return refuse(out, "puzzles wants SEED [COUNT [W H]]");
        if (numbers.size() == 4 && (numbers[2] < 2 || numbers[2] > 10 || numbers[3] < 2 || numbers[3] > 6))
            return refuse(out, "a puzzle's zone is 2 to 10 tiles wide and 2 to 6 high");
        // Left-out numbers get their defaults here: "7" asks for one puzzle in a 6 x 4 zone, "7 3
        // 8 5" for three in an 8 x 5 zone.
        const auto lines = find_puzzles(static_cast<unsigned>(numbers[0]), numbers.size() > 1 ? numbers[1] : 1,
                                        numbers.size() == 4 ? numbers[2] : 6, numbers.size() == 4 ? numbers[3] : 4);
        return print(out, lines, 0);
    }
    // Both commands take two operands, but in different order: share begins with the folder,
    // unshare with the link.
    if (command == "share" || command == "unshare") {
        if (operands.size() != 2)
            return refuse(out, command == "share" ? "share needs DIR FLOOR" : "unshare needs LINK DIR");
        try {
            if (command == "share") {
                out << floor_link(pack_floor(operands[0], operands[1])) << std::endl;
            } else {
                // The link is read in full before anything is written, so a link refused here
                // leaves no files behind.
                const FloorPack pack = read_floor_link(operands[0]);
                write_floor(pack, operands[1]);
                out << "floor " << pack.floor << ": " << pack.rooms.size() << " rooms written to "
                    << (std::filesystem::path(operands[1]) / pack.floor).string() << std::endl;
            }
        } catch (const PackRefused& refused) {
            // The command line was understood but the work was refused, which is a problem found:
            // status 1.
            out << "telmarch-levels: cannot " << command << " it: " << refused.what() << std::endl;
            return 1;
        }
        return 0;
    }
    if (command == "format") {
        if (operands.empty()) return refuse(out, "format needs the room files to lay out");
        return format(operands, check_only, out);
    }
    // Tested only after the options were read, so an unknown command with an option is refused for
    // the option first.
    if (command != "check" && command != "solve" && command != "softlock" && command != "fairness" &&
        command != "rooms")
        return refuse(out, is_option(command) ? "unknown option " + command : "unknown command " + command);
    if (operands.size() != 1) return refuse(out, command + " needs one dungeon folder");
    // A folder that is not there gives 1, unlike a missing operand, which gives 2.
    if (!std::filesystem::is_directory(operands[0])) {
        out << "no level directory " << operands[0] << std::endl;
        return 1;
    }
    const Floors floors = load(operands[0]);
    if (command == "check") {
        const Report r = check(floors);
        return print(out, r.lines, r.errors);
    }
    if (command == "softlock") {
        const Report r = softlock(floors);
        return print(out, r.lines, r.errors);
    }
    if (command == "fairness") {
        const Report r = fairness(floors, enforced, paths);
        return print(out, r.lines, r.errors);
    }
    // Only shows the rooms and judges nothing, so the status is 0.
    if (command == "rooms") return print(out, room_grids(floors), 0);
    // Only solve is left by now. The flag is turned round: without --describe the solver is asked
    // for the leg lines, with it for the routes in words.
    const SolveReport r = solve(floors, !describe);
    return print(out, r.lines, r.errors);
}

}  // namespace level
