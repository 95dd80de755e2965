#include "installation.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/res.hpp"
#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"

namespace fs = std::filesystem;

namespace {

// The built resource tree as links, so a test can take any file away.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path built = GameHarness::default_resource_root();
        for (const auto& entry : fs::recursive_directory_iterator(built)) {
            const fs::path target = fs::path(tree.path()) / fs::relative(entry.path(), built);
            if (entry.is_directory()) {
                fs::create_directories(target);
            } else {
                // Windows makes links for administrators and developers
                // only (Wine for no one): a copy then.
                std::error_code no_link;
                fs::create_symlink(entry.path(), target, no_link);
                if (no_link) fs::copy_file(entry.path(), target);
            }
        }
        res::set_root(tree.path());
    }

    // The line the check ends with, or "" when it passes.
    static std::string failure() {
        try {
            check_installation();
        } catch (const std::runtime_error& error) {
            return error.what();
        }
        return "";
    }

    TempTree tree;
};

}  // namespace

TEST_F(Installation, AWholeInstallationPasses) { EXPECT_EQ(failure(), ""); }

// Whatever picture goes missing, start-up names it: each one is read by some
// kind of sprite, whether or not a room uses that kind yet. (A room
// background that is missing is the room line's fault, reported as the
// floors are read.)
TEST_F(Installation, EveryShippedPictureIsCheckedAtStart) {
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(tree.path()) / "img")) {
        const bool background = entry.path().filename().string().rfind("room_", 0) == 0;
        if (entry.path().extension() == ".png" && !background) pictures.push_back(entry.path());
    }
    ASSERT_GT(pictures.size(), 50u);
    for (const fs::path& picture : pictures) {
        // As the game names its pictures: with '/', also on Windows.
        const std::string relative = picture.lexically_relative(tree.path()).generic_string();
        SCOPED_TRACE(relative);
        const fs::path aside = picture.string() + ".aside";
        fs::rename(picture, aside);
        const std::string line = failure();
        fs::rename(aside, picture);
        EXPECT_NE(line.find(relative + ": No such file or directory"), std::string::npos) << line;
    }
}

// Whole chunks are not yet pixels that decode: every shipped picture is
// handed on to be decoded while the menu waits.
TEST_F(Installation, EveryShippedPictureIsListedToBeDecoded) {
    const std::vector<std::string> listed = check_installation();
    std::vector<std::string> pictures;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(tree.path()) / "img")) {
        if (entry.path().extension() == ".png") {
            pictures.push_back(entry.path().lexically_relative(tree.path()).generic_string());
        }
    }
    ASSERT_GT(pictures.size(), 50u);
    for (const std::string& picture : pictures) {
        const auto names = [&picture](const std::string& path) {
            return path.size() >= picture.size() &&
                   path.compare(path.size() - picture.size(), picture.size(), picture) == 0;
        };
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(), names), 1) << picture;
    }
}
