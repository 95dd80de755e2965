/*
 * Round-trips folder names through the path conversion, then uses the same names in a temporary
 * folder, where they are listed, read and searched for the game's resources. Both of those tests
 * walk one table, so a name added there goes through each. A last test holds file_name() to
 * separators that differ by platform.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/res.hpp"
#include "base/temp_tree.hpp"
#include "platform/directory.hpp"
#include "platform/utf8_path.hpp"

// A player may unpack the game anywhere: folder names with spaces and letters
// outside ASCII reach the file functions as UTF-8 and come back unchanged.
namespace {

// The letters are written as escapes, so the names do not hang on the encoding this source is
// saved in.
const std::vector<std::string> NAMES = {"plain", "with space", "Spiele f\u00fcr J\u00f6rg",
                                        "\u30c0\u30f3\u30b8\u30e7\u30f3", "caf\u00e9 \u2013 \u00e9t\u00e9"};

TEST(Utf8Path, ConvertsBothWaysUnchanged) {
    for (const std::string& name : NAMES) {
        SCOPED_TRACE(name);
        EXPECT_EQ(utf8_string(utf8_path(name)), name);
        // The name now sits between separators: taking the last part, or the parent's, must cut
        // there and leave its bytes alone.
        EXPECT_EQ(utf8_string(utf8_path("/games/" + name + "/res").filename()), "res");
        EXPECT_EQ(utf8_string(utf8_path("/games/" + name + "/res").parent_path().filename()), name);
    }
}

TEST(Utf8Path, FoldersOfAnyNameAreListedReadAndFound) {
    TempTree tree;
    for (const std::string& name : NAMES) tree.write(name + "/room.lvl", "WALL 0 0\n");
    std::vector<std::string> listed;
    for (const DirectoryEntry& entry : list_directory(tree.path())) {
        EXPECT_TRUE(entry.is_directory) << entry.name;
        EXPECT_EQ(read_text(entry.path + "/room.lvl", 100), "WALL 0 0\n") << entry.name;
        listed.push_back(entry.name);
    }
    // Both lists are sorted before they are compared, so the test asks for no order from
    // list_directory().
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = NAMES;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    for (const std::string& name : NAMES) {
        SCOPED_TRACE(name);
        const std::string program_dir = tree.mkdir(name + "/game") + "/";
        // Nothing is found while the folder lacks res; the same call succeeds once it is made.
        EXPECT_EQ(res::find_root(program_dir), std::nullopt);
        tree.mkdir(name + "/game/res");
        EXPECT_EQ(res::find_root(program_dir), program_dir + "res");
    }
}

}  // namespace

// The last part of a path, as the platform splits it: Windows takes both
// separators, and its listings join with '\'.
TEST(FileName, SplitsAsThePlatformDoes) {
    struct Case {
        std::string path;
        std::string name;
    };
    std::vector<Case> cases = {
        {"room11.lvl", "room11.lvl"},
        {"res/lvl/00/room11.lvl", "room11.lvl"},
        {"/games/Spiele f\u00fcr J\u00f6rg/room.lvl", "room.lvl"},
    };
#ifdef _WIN32
    cases.push_back({"res/lvl/00\\room11.lvl", "room11.lvl"});
    cases.push_back({"C:\\Games\\Telmarch\\res\\lvl\\00\\room11.lvl", "room11.lvl"});
#else
    // Outside Windows '\' is an ordinary character of a name, so the cut falls at the last '/' and
    // the name keeps it.
    cases.push_back({"res/lvl/odd\\name.lvl", "odd\\name.lvl"});
#endif
    for (const Case& c : cases) EXPECT_EQ(file_name(c.path), c.name) << c.path;
}
