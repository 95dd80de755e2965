/*
 * Checks the command line in two steps: parse_command_line() turns the arguments into a
 * CommandLine, and answer_command_line() writes any text owed to the player and returns a status.
 * A status of -1 means the program should go on, 0 that help or version was shown, and 2 that the
 * arguments were refused. Most tests are tables, one for each group of options, with a struct
 * holding the arguments and the expected fields. The texts are checked apart from the tables where
 * their wording matters.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "build_info.hpp"
#include "command_line.hpp"
#include "editor/palette.hpp"

namespace {

// `unknown` is the argument that was not understood and `status` the value answer_command_line()
// must return.
struct LineCase {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string unknown;
    int status;
};

class CommandLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(CommandLineTable, ReadsTheArgumentsAndAnswers) {
    const LineCase& c = GetParam();
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.unknown, c.unknown);
    std::ostringstream out;
    EXPECT_EQ(answer_command_line(line, out), c.status);
    // Only the silence of Play is checked here; the texts of the other actions have tests of their
    // own below.
    if (c.action == CommandLine::Action::Play) {
        EXPECT_EQ(out.str(), "");
    }
}

using Action = CommandLine::Action;
// An empty argument is refused, though `unknown` is then as empty as it is for Play: test the
// action, not that string, to tell the two apart. Options are matched by exact case, so "--Help"
// is a stranger. "--fullscreen" does not end the reading, so the bogus argument after it is still
// found.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLineTable,
    ::testing::Values(LineCase{{}, Action::Play, "", -1}, LineCase{{"--help"}, Action::Help, "", 0},
                      LineCase{{"-h"}, Action::Help, "", 0}, LineCase{{"--version"}, Action::Version, "", 0},
                      // The first argument decides; nothing after it is read.
                      LineCase{{"--version", "--bogus"}, Action::Version, "", 0},
                      LineCase{{"--bogus", "--help"}, Action::Refuse, "--bogus", 2},
                      LineCase{{"stray"}, Action::Refuse, "stray", 2},
                      LineCase{{"--Help"}, Action::Refuse, "--Help", 2}, LineCase{{""}, Action::Refuse, "", 2},
                      LineCase{{"--fullscreen", "--bogus"}, Action::Refuse, "--bogus", 2}));

struct WindowCase {
    std::vector<std::string> arguments;
    bool fullscreen;
};

class WindowOptions : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowOptions, LastOfFullscreenAndWindowedWins) {
    const CommandLine line = parse_command_line(GetParam().arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Play);
    EXPECT_EQ(line.fullscreen, GetParam().fullscreen);
}

// With no option the game starts in a window, so "--windowed" matters only to undo an earlier
// "--fullscreen".
INSTANTIATE_TEST_SUITE_P(Arguments, WindowOptions,
                         ::testing::Values(WindowCase{{}, false}, WindowCase{{"--fullscreen"}, true},
                                           WindowCase{{"--windowed"}, false},
                                           WindowCase{{"--windowed", "--fullscreen"}, true},
                                           WindowCase{{"--fullscreen", "--windowed"}, false}));

TEST(CommandLine, VersionNamesTheGameAndItsVersion) {
    std::ostringstream out;
    answer_command_line(parse_command_line({"--version"}), out);
    EXPECT_EQ(out.str(), "Telmarch2 \u2013 Vesperhold " + std::string(build_info::VERSION) + "\n");
    // The number is written out, so raising the version means changing this line too.
    EXPECT_EQ(std::string(build_info::VERSION), "0.2.0");
}

TEST(CommandLine, RefusalIsOneLineNamingTheArgumentWithAHint) {
    std::ostringstream out;
    answer_command_line(parse_command_line({"--slow"}), out);
    // Compared as a whole, with its line end, so that a refusal stays a single line.
    EXPECT_EQ(out.str(), "telmarch: unknown option '--slow' (try 'telmarch --help')\n");
}

TEST(CommandLine, HelpShowsUsageAndEveryControl) {
    std::ostringstream out;
    answer_command_line(parse_command_line({"--help"}), out);
    // Only these pieces are looked for, so the help can be reworded around them freely.
    for (const char* part :
         {"Usage: telmarch", "--version", "W A S D", "Space", "Swap", "bomb", "F11", "Escape", "--fullscreen"}) {
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
    }
}

}  // namespace

namespace {

// `problem` is the bare sentence, without the program's name before it and the hint after it; the
// test adds both. Empty means the line is accepted.
struct RunCase {
    std::vector<std::string> arguments;
    CommandLine::Action action;
    std::string record;
    std::string replay;
    bool fast;
    bool timer;
    std::string problem;
};

class RunOptions : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunOptions, ReadsRecordReplayFastAndTimer) {
    const RunCase& c = GetParam();
    const CommandLine line = parse_command_line(c.arguments);
    // The fields are compared for refused lines as well: what was read before the refusal stays in
    // the result, as with "--record a --replay b", which keeps both names.
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.record, c.record);
    EXPECT_EQ(line.replay, c.replay);
    EXPECT_EQ(line.fast, c.fast);
    EXPECT_EQ(line.timer, c.timer);
    EXPECT_EQ(line.problem, c.problem);
    std::ostringstream out;
    EXPECT_EQ(answer_command_line(line, out), c.action == CommandLine::Action::Refuse ? 2 : -1);
    if (!c.problem.empty()) {
        EXPECT_EQ(out.str(), "telmarch: " + c.problem + " (try 'telmarch --help')\n");
    }
}

// The argument after --record or --replay is taken as the file name whatever it looks like: in
// "--timer --replay --fast" the replay is a file called "--fast" and the fast option stays off. An
// empty name counts as none. "--fast" alone is refused because it needs a replay, yet its flag
// remains set.
INSTANTIATE_TEST_SUITE_P(
    Arguments, RunOptions,
    ::testing::Values(
        RunCase{{"--record", "run.rep"}, Action::Play, "run.rep", "", false, false, ""},
        RunCase{{"--replay", "run.rep", "--fast"}, Action::Play, "", "run.rep", true, false, ""},
        RunCase{{"--timer", "--replay", "--fast"}, Action::Play, "", "--fast", false, true, ""},
        RunCase{{"--timer", "--fullscreen", "--record", "a b"}, Action::Play, "a b", "", false, true, ""},
        RunCase{{"--record"}, Action::Refuse, "", "", false, false, "--record needs the name of a file"},
        RunCase{{"--replay", ""}, Action::Refuse, "", "", false, false, "--replay needs the name of a file"},
        RunCase{{"--fast"}, Action::Refuse, "", "", true, false, "--fast plays a replay: give it with --replay FILE"},
        RunCase{{"--record", "a", "--replay", "b"},
                Action::Refuse,
                "a",
                "b",
                false,
                false,
                "--record and --replay cannot go together"}));

TEST(CommandLine, HelpNamesTheRecordingOptions) {
    std::ostringstream out;
    answer_command_line(parse_command_line({"--help"}), out);
    for (const char* part : {"--record FILE", "--replay FILE", "--fast", "--timer", "offscreen"}) {
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
    }
}

}  // namespace

namespace {

// `dungeon` is the folder expected in the result, also when the line is refused.
struct DungeonCase {
    std::vector<std::string> arguments;
    std::string dungeon;
    std::string problem;  // empty: the game is played
};

class DungeonOption : public ::testing::TestWithParam<DungeonCase> {};

// A dungeon from a folder is played on its own: a recorded run belongs to
// the installed floors it was played on.
TEST_P(DungeonOption, NamesTheFolderAndGoesWithoutARecording) {
    const DungeonCase& c = GetParam();
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(line.action, c.problem.empty() ? Action::Play : Action::Refuse);
    EXPECT_EQ(line.dungeon, c.dungeon);
    EXPECT_EQ(line.problem, c.problem);
}

// The clash with a recording is found in either order and gives the same sentence, so the check
// cannot depend on which option came first. A missing folder and an empty one are refused alike.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DungeonOption,
    ::testing::Values(
        DungeonCase{{"--dungeon", "my floors"}, "my floors", ""},
        DungeonCase{{"--timer", "--dungeon", "d", "--fullscreen"}, "d", ""},
        DungeonCase{{"--dungeon"}, "", "--dungeon needs the name of a folder"},
        DungeonCase{{"--dungeon", ""}, "", "--dungeon needs the name of a folder"},
        DungeonCase{{"--dungeon", "d", "--record", "a.rep"}, "d", "--dungeon cannot go with --record or --replay"},
        DungeonCase{{"--replay", "a.rep", "--dungeon", "d"}, "d", "--dungeon cannot go with --record or --replay"}));

}  // namespace

namespace {

// An empty `edit` with no problem means that no editor was asked for.
struct EditCase {
    std::vector<std::string> arguments;
    std::string edit;
    std::string problem;  // empty: the editor opens
};

class EditOption : public ::testing::TestWithParam<EditCase> {};

// The editor opens a folder of floors on its own: not with a recorded run,
// nor with a dungeon to play.
TEST_P(EditOption, NamesTheFolderAndGoesAlone) {
    const EditCase& c = GetParam();
    const CommandLine line = parse_command_line(c.arguments);
    // The editor has no action of its own: it is Play with a folder in `edit`, so code acting on
    // Play has to look at that field as well.
    EXPECT_EQ(line.action, c.problem.empty() ? Action::Play : Action::Refuse);
    EXPECT_EQ(line.edit, c.edit);
    EXPECT_EQ(line.problem, c.problem);
}

// Where --edit meets --dungeon the sentence is the one about --edit, even if --dungeon came first.
INSTANTIATE_TEST_SUITE_P(
    Arguments, EditOption,
    ::testing::Values(
        EditCase{{"--edit", "my floors"}, "my floors", ""}, EditCase{{"--fullscreen", "--edit", "d"}, "d", ""},
        EditCase{{}, "", ""}, EditCase{{"--edit"}, "", "--edit needs the name of a folder"},
        EditCase{{"--edit", ""}, "", "--edit needs the name of a folder"},
        EditCase{{"--edit", "d", "--record", "a.rep"}, "d", "--edit cannot go with --record, --replay or --dungeon"},
        EditCase{{"--dungeon", "a", "--edit", "d"}, "d", "--edit cannot go with --record, --replay or --dungeon"}));

// --help lists the editor's keys as its help overlay does.
TEST(EditOption, HelpListsTheEditorsKeys) {
    std::ostringstream out;
    ASSERT_EQ(answer_command_line(parse_command_line({"--help"}), out), 0);
    // Taken from the editor's own list, so a shortcut added there is looked for in the help
    // without a change here.
    for (const std::string& shortcut : editor::shortcuts())
        EXPECT_NE(out.str().find(shortcut), std::string::npos) << shortcut;
    // The marker stands in the help's template for the list of keys; finding it in the output
    // would mean it was not replaced.
    EXPECT_EQ(out.str().find("@EDITOR_KEYS@"), std::string::npos);
}

}  // namespace

namespace {

// The options for players who need them: what each reads, and the one line
// that refuses a value it does not take.
struct PlayerOptionCase {
    // In refused cases `speed` is written as 0 and not compared.
    std::vector<std::string> arguments;
    int speed;
    std::string problem;  // empty: the game is played
    // The default lets most rows leave this out.
    bool calm_flashes = false;
};

class PlayerOptions : public ::testing::TestWithParam<PlayerOptionCase> {};

TEST_P(PlayerOptions, ReadTheirValuesOrRefuseInOneLine) {
    const PlayerOptionCase& c = GetParam();
    const CommandLine line = parse_command_line(c.arguments);
    EXPECT_EQ(line.action, c.problem.empty() ? Action::Play : Action::Refuse);
    EXPECT_EQ(line.problem, c.problem);
    // The values count only for a line that is accepted; a refused one is judged by its action,
    // its sentence and its status.
    if (c.problem.empty()) {
        EXPECT_EQ(line.speed, c.speed);
        EXPECT_EQ(line.calm_flashes, c.calm_flashes);
    }
    std::ostringstream out;
    EXPECT_EQ(answer_command_line(line, out), c.problem.empty() ? -1 : 2);
    EXPECT_EQ(out.str(), c.problem.empty() ? "" : "telmarch: " + c.problem + " (try 'telmarch --help')\n");
}

// A speed must be exactly "50", "75" or "100": "050" and "50%" are refused as text, though a
// number could be read from them, and a missing value is quoted as ''. Given twice, the last speed
// wins. --keys is stricter: neither an action nor a key may appear twice. The long list of pairs
// leaves out `map` and is still accepted, so not each action needs a pair.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PlayerOptions,
    ::testing::Values(
        PlayerOptionCase{{}, 100, ""}, PlayerOptionCase{{"--speed", "50"}, 50, ""},
        PlayerOptionCase{{"--calm-flashes"}, 100, "", true},
        PlayerOptionCase{{"--speed", "75", "--calm-flashes", "--fullscreen"}, 75, "", true},
        PlayerOptionCase{{"--calm-flashes", "--calm-flashes"}, 100, "", true},
        PlayerOptionCase{{"--keys", "right-hand", "--speed", "75"}, 75, ""},
        PlayerOptionCase{{"--keys", "up=I,left=J,down=K,right=L,attack=Space,swap=U,bomb=O"}, 100, ""},
        PlayerOptionCase{{"--keys"}, 0, "--keys needs a layout (left-hand, right-hand) or ACTION=KEY pairs"},
        PlayerOptionCase{{"--keys", "up=I,up=K"}, 0, "--keys: up is given twice"},
        PlayerOptionCase{{"--keys", "up=I,down=I"}, 0, "--keys: I would be the key of both up and down"},
        PlayerOptionCase{{"--keys", "jump=Space"},
                         0,
                         "--keys: no action 'jump'; the actions are up, left, down, right, attack, swap, bomb and map"},
        PlayerOptionCase{
            {"--keys", "up=Foo"},
            0,
            "--keys: no key named 'Foo' (SDL's names, as on a US keyboard: A, Space, Left, Right Shift, Keypad 8)"},
        PlayerOptionCase{{"--speed", "75", "--timer"}, 75, ""},
        PlayerOptionCase{{"--speed", "50", "--speed", "100"}, 100, ""},
        PlayerOptionCase{{"--record", "slow.rep", "--speed", "50"}, 50, ""},
        // A replay at full speed is the replay as it was.
        PlayerOptionCase{{"--replay", "a.rep", "--speed", "100"}, 100, ""},
        PlayerOptionCase{{"--speed"}, 0, "--speed takes 50, 75 or 100 (percent of the game's speed), not ''"},
        PlayerOptionCase{{"--speed", "60"}, 0, "--speed takes 50, 75 or 100 (percent of the game's speed), not '60'"},
        PlayerOptionCase{{"--speed", "50%"}, 0, "--speed takes 50, 75 or 100 (percent of the game's speed), not '50%'"},
        PlayerOptionCase{{"--speed", "050"}, 0, "--speed takes 50, 75 or 100 (percent of the game's speed), not '050'"},
        PlayerOptionCase{{"--replay", "a.rep", "--speed", "50"},
                         0,
                         "--speed cannot go with --replay: a replay plays at the speed it was recorded at"}));

TEST(CommandLine, HelpNamesThePlayerOptions) {
    std::ostringstream out;
    answer_command_line(parse_command_line({"--help"}), out);
    // The runs of spaces are part of the match, so these pieces also hold the columns of the two
    // layouts in line.
    for (const char* part : {"--speed PERCENT", "--calm-flashes", "WCAG", "--keys KEYS", "left-hand   W A S D walk",
                             "right-hand  I J K L walk"}) {
        EXPECT_NE(out.str().find(part), std::string::npos) << part;
    }
}

}  // namespace
