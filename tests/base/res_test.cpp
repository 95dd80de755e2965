#include <gtest/gtest.h>

#include <string>

#include "base/res.hpp"
#include "base/temp_tree.hpp"

namespace {

// Puts res:: back as the other tests expect it, whatever a test set.
struct DungeonFolder {
    explicit DungeonFolder(const std::string& folder) { res::DUNGEON_DIR = folder; }
    ~DungeonFolder() { res::DUNGEON_DIR.clear(); }
};

}  // namespace

// A dungeon played from a folder brings its own backgrounds and tracks; every
// other picture, and whatever it does not bring, is the installed one.
TEST(Res, ADungeonFolderLendsItsOwnBackgroundsAndTracks) {
    TempTree tree;
    const std::string installed_img = res::IMG_DIR;
    const std::string installed_sound = res::SOUND_DIR;
    tree.write("dungeon/img/room/room_cave.png", "picture");
    tree.write("dungeon/img/player/player.png", "not a background");
    tree.write("dungeon/sound/cave.ogg", "track");
    const DungeonFolder dungeon(tree.path() + "/dungeon/");
    const struct {
        std::string got, expected;
    } cases[] = {
        {res::picture_file("room/room_cave.png"), tree.path() + "/dungeon/img/room/room_cave.png"},
        {res::picture_file("room/room_default.png"), installed_img + "room/room_default.png"},
        {res::picture_file("player/player.png"), installed_img + "player/player.png"},
        {res::track_file("cave"), tree.path() + "/dungeon/sound/cave.ogg"},
        {res::track_file("levelsoundtrack"), installed_sound + "levelsoundtrack.ogg"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Res, WithoutADungeonFolderEveryFileIsTheInstalledOne) {
    EXPECT_EQ(res::picture_file("room/room_cave.png"), res::IMG_DIR + "room/room_cave.png");
    EXPECT_EQ(res::track_file("cave"), res::SOUND_DIR + "cave.ogg");
}
