#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "level/cli.hpp"

namespace {

struct CliRun {
    int status;
    std::string out;
};

CliRun run(const std::vector<std::string>& args) {
    std::ostringstream out;
    const int status = level::run_cli(args, out);
    return {status, out.str()};
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(LevelCli, RefusesWhatItDoesNotKnow) {
    const struct {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{}, 2, "no command given"},
        {{"--help"}, 0, "solve DIR"},
        {{"check", "--help"}, 0, "format FILE"},
        {{"--romos"}, 2, "unknown option --romos"},
        {{"check", "--romos", "x"}, 2, "unknown option --romos for check"},
        {{"check", "--describe", "x"}, 2, "unknown option --describe for check"},
        {{"walk", "x"}, 2, "unknown command walk"},
        {{"check"}, 2, "check needs one dungeon folder"},
        {{"fairness", "--enforce", "no-such-rule", "x"}, 2, "unknown rule 'no-such-rule'"},
        {{"check", "/no/such/folder"}, 1, "no level directory /no/such/folder"},
        {{"format"}, 2, "format needs the room files"},
    };
    for (const auto& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST(LevelCli, ChecksAndSolvesAFolder) {
    TempTree tree;
    tree.write("lvl/00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\nITEM BOSSKEY 5 5\n");
    tree.write("lvl/00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\n");
    // a dungeon folder's own pictures and music are no floors
    tree.write("lvl/img/room/room_cave.png", "picture");
    tree.write("lvl/sound/cave.ogg", "track");
    const CliRun checked = run({"check", tree.path() + "/lvl"});
    EXPECT_EQ(checked.status, 0) << checked.out;
    const CliRun solved = run({"solve", tree.path() + "/lvl"});
    EXPECT_EQ(solved.status, 0) << solved.out;
    EXPECT_NE(solved.out.find("floor 00\nleg room00 3 3 "), std::string::npos) << solved.out;
    EXPECT_NE(solved.out.find(" stair:exit\n"), std::string::npos) << solved.out;
    // the only boss key moved behind the boss door it opens
    tree.write("lvl/00/room00.lvl", "BACKGROUND default\nPLAYER 3 3\nBOSSDOOR RIGHT room01 1\n");
    tree.write("lvl/00/room01.lvl", "BACKGROUND default\nDOOR LEFT room00\nSTAIR 6 4 exit\nITEM BOSSKEY 5 5\n");
    const CliRun broken = run({"check", tree.path() + "/lvl"});
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.out.find("ERROR: floor 00: BOSSKEY at (5, 5) in room01 cannot be reached"), std::string::npos)
        << broken.out;
}

TEST(LevelCli, FormatRewritesOnlyWhatIsNotCanonical) {
    TempTree tree;
    const std::string tidy = tree.write("a.lvl", "BACKGROUND default\nPLAYER 3 3\n");
    const std::string messy = tree.write("b.lvl", "BACKGROUND   default\r\n\r\n\r\nPLAYER 3 3");
    const CliRun checked = run({"format", "--check", tidy, messy});
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.out, messy + ": not in canonical form\n");
    EXPECT_EQ(read(messy), "BACKGROUND   default\r\n\r\n\r\nPLAYER 3 3");
    const CliRun formatted = run({"format", tidy, messy});
    EXPECT_EQ(formatted.status, 0);
    EXPECT_EQ(read(messy), "BACKGROUND default\n\nPLAYER 3 3\n");
    EXPECT_EQ(read(tidy), "BACKGROUND default\nPLAYER 3 3\n");
}
