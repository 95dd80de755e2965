#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/temp_tree.hpp"
#include "base/res.hpp"

// The resource root: beside the program first (the build tree), then the
// install's data directory relative to the program.
namespace {

class ResourceRoot : public ::testing::Test {
protected:
    TempTree tree;
    // Must stay declared after tree, which its initialiser uses. The trailing slash matters
    // because "res" is appended directly.
    std::string program_dir = tree.mkdir("usr/games") + "/";
};

// The installed game keeps its data below share/; a Windows release is one
// folder, with its data beside the program only.
class InstalledResourceRoot : public ResourceRoot {
protected:
    void SetUp() override {
#ifdef _WIN32
        GTEST_SKIP() << "a Windows release has no install elsewhere";
#endif
    }
};

TEST_F(InstalledResourceRoot, InstalledDataLiesBelowShareFromTheGamesDirectory) {
    EXPECT_EQ(res::installed_for(program_dir), tree.path() + "/usr/share/games/telmarch/res");
}

TEST_F(ResourceRoot, FolderBesideTheProgramComesFirst) {
    tree.mkdir("usr/games/res");
    tree.mkdir("usr/share/games/telmarch/res");
    EXPECT_EQ(res::find_root(program_dir), program_dir + "res");
}

TEST_F(InstalledResourceRoot, InstalledDataIsFoundWhenNothingLiesBeside) {
    tree.mkdir("usr/share/games/telmarch/res");
    EXPECT_EQ(res::find_root(program_dir), res::installed_for(program_dir));
}

TEST_F(InstalledResourceRoot, AFileNamedResIsNoTree) {
    tree.write("usr/games/res", "not a folder");
    tree.mkdir("usr/share/games/telmarch/res");
    EXPECT_EQ(res::find_root(program_dir), res::installed_for(program_dir));
}

TEST_F(InstalledResourceRoot, NeitherPlaceGivesNoRootAndALineNamingBoth) {
    EXPECT_EQ(res::find_root(program_dir), std::nullopt);
    const std::string line = res::missing_root_message(program_dir);
    EXPECT_NE(line.find(program_dir + "res"), std::string::npos) << line;
    EXPECT_NE(line.find(res::installed_for(program_dir)), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

#ifdef _WIN32
TEST_F(ResourceRoot, WithoutResBesideItAWindowsReleaseNamesThatOnePlace) {
    EXPECT_EQ(res::find_root(program_dir), std::nullopt);
    EXPECT_EQ(res::missing_root_message(program_dir),
              "Cannot find the game's data: " + program_dir + "res is not a directory");
}
#endif

// The line keeps its promise for any program folder: one line, each place
// cut to 200 characters.
TEST(MissingResourceRoot, TheLineIsOneShortLineWhateverTheFolder) {
    struct Case {
        const char* what;
        std::string program_dir;
    };
    const std::vector<Case> cases = {
        {"a 3000-character path", "/" + std::string(3000, 'd') + "/"},
        {"a newline in a folder name", "/tmp/two\nlines/"},
        {"an escape character", "/tmp/\x1b[31mred/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string line = res::missing_root_message(c.program_dir);
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << line;
        EXPECT_LT(line.size(), 600u) << line;
        EXPECT_EQ(line.rfind("Cannot find the game's data: ", 0), 0u) << line;
    }
}

}  // namespace
