/*
 * Checks that a room's background fills the area beside the sidebar, is decoded only when shown,
 * and reports an unusable picture by file name. The tests work on a temporary copy of the
 * resources, so pictures can be added, damaged or replaced by folders. Constructing a `Background`
 * already rejects a bad file, while `image()` decodes and scales it for the current render
 * context. The decoded and scaled pictures live in the sprite class, shared by all backgrounds,
 * and only the two shown last stay there. After a window is resized, `_update_render_context` has
 * to run before sizes are compared.
 */
#include "sprites/background.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "harness/hostile_files.hpp"
#include "base/res.hpp"

namespace {

// The shipped pictures and font, and two more backgrounds, both copies of
// the shipped one.
class Backgrounds : public ::testing::Test {
protected:
    // Builds the resource tree before the test body runs, so each test starts from whole pictures
    // whatever an earlier one damaged.
    void SetUp() override {
        const std::string shipped = GameHarness::default_resource_root();
        for (const char* folder : {"img", "font"}) {
            std::filesystem::copy(shipped + "/" + folder, tree.mkdir(folder), std::filesystem::copy_options::recursive);
        }
        // Each name becomes a `room_<name>.png` with the default room's contents;
        // `overwrite_existing` keeps the copy from failing if the shipped folder already has that
        // name.
        for (const char* name : {"hall", "crypt", "kept_a", "kept_b", "kept_c"}) {
            std::filesystem::copy_file(shipped + "/img/room/room_default.png",
                                       tree.path() + "/img/room/room_" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        res::set_root(tree.path());
    }

    // Holds the copied resources for the length of one test.
    TempTree tree;
};

std::pair<int, int> size_of(const Picture& picture) { return {picture.width(), picture.height()}; }

// Relative to the image folder; the same string is the key under which the sprite class holds the
// decoded picture, and the start of an error message about it.
std::string path_of(const std::string& name) { return "room/room_" + name + ".png"; }

}  // namespace

TEST_F(Backgrounds, CoverTheRoomAndFollowEveryResizeForEveryName) {
    GameHarness harness;
    // Set again after the harness is built, so that the pictures come from the temporary tree
    // whatever root the harness uses.
    res::set_root(tree.path());
    RenderContext& window = *harness.render_context;
    Sprite::_update_render_context(window);
    Background hall("hall");
    EXPECT_EQ(hall.sprite_type(), SpriteType::GHOST);
    EXPECT_EQ(hall.z_index, ZIndex::BACKGROUND);
    EXPECT_EQ(hall.rect(), (Rect{window.sidebar_width, 0, 13 * window.tile_size, 9 * window.tile_size}));
    // The picture spans the full window height and the width left of it by the sidebar, which is
    // compared separately from the 13 x 9 tile rectangle above.
    const std::pair<int, int> room_area{window.resolution.first - window.sidebar_width, window.resolution.second};
    EXPECT_EQ(size_of(hall.image()), room_area);
    {
        // A background that only another room uses, gone by the time of the resize.
        Background crypt("crypt");
        EXPECT_EQ(size_of(crypt.image()), room_area);
    }
    window.resize({1600, 900});
    Sprite::_update_render_context(window);
    const std::pair<int, int> larger{window.resolution.first - window.sidebar_width, window.resolution.second};
    // Without a real change of size the two checks below would pass even if nothing were rescaled.
    ASSERT_NE(larger, room_area);
    EXPECT_EQ(size_of(hall.image()), larger);
    // A new object under a name already shown at the old size: it must not be handed the picture
    // scaled before the resize.
    EXPECT_EQ(size_of(Background("crypt").image()), larger);
}

TEST_F(Backgrounds, AMissingPictureFailsAndIsNotRememberedForResizes) {
    GameHarness harness;
    res::set_root(tree.path());
    Sprite::_update_render_context(*harness.render_context);
    EXPECT_ANY_THROW(Background("nowhere"));
    // Updating the context again would throw if the failed name had been kept and its picture were
    // loaded once more.
    EXPECT_NO_THROW(Sprite::_update_render_context(*harness.render_context));
}

TEST_F(Backgrounds, AreDecodedWhenFirstShownAndOnlyTheLastTwoShownAreKept) {
    GameHarness harness;
    res::set_root(tree.path());
    RenderContext& window = *harness.render_context;
    Sprite::_update_render_context(window);
    SpriteClass& cls = Background::sprite_class();
    const std::vector<std::string> names = {"kept_a", "kept_b", "kept_c"};
    std::vector<std::shared_ptr<Background>> rooms;
    // Constructs all three rooms without showing any, so neither the decoded nor the scaled
    // picture may exist yet.
    for (const std::string& name : names) rooms.push_back(std::make_shared<Background>(name));
    for (const std::string& name : names) {
        EXPECT_FALSE(cls.holds_base_picture(path_of(name))) << name << " was decoded when its room was read";
        EXPECT_FALSE(cls.holds_picture(name)) << name;
    }
    struct Showing {
        std::size_t shown;
        std::vector<std::string> kept;  // the one shown last first
    };
    // The order is by last showing, not by first loading. After a, b, a the list is a, b, so
    // showing c drops b although a was loaded earlier; showing c again changes nothing, and
    // showing b then drops a.
    const std::vector<Showing> steps = {
        {0, {"kept_a"}},           {1, {"kept_b", "kept_a"}}, {0, {"kept_a", "kept_b"}},  // stepping back keeps both
        {2, {"kept_c", "kept_a"}},                                                        // a third lets the oldest go
        {2, {"kept_c", "kept_a"}}, {1, {"kept_b", "kept_c"}},                             // a room let go comes back
    };
    const std::pair<int, int> room_area{window.resolution.first - window.sidebar_width, window.resolution.second};
    for (const Showing& step : steps) {
        SCOPED_TRACE(names[step.shown]);
        const Picture shown = rooms[step.shown]->image();
        // Loaded and scaled here directly from the file, independent of what the sprite class
        // keeps.
        const Picture expected =
            Picture::load(res::IMG_DIR + path_of(names[step.shown])).scaled(room_area.first, room_area.second);
        EXPECT_EQ(shown.differing_pixels(expected), 0);
        EXPECT_EQ(Background::kept_names(), step.kept);
        for (const std::string& name : names) {
            const bool kept = std::find(step.kept.begin(), step.kept.end(), name) != step.kept.end();
            // The scaled picture, keyed by name, and the decoded one, keyed by path, must come and
            // go together; otherwise a dropped room would still hold memory.
            EXPECT_EQ(cls.holds_picture(name), kept) << name;
            EXPECT_EQ(cls.holds_base_picture(path_of(name)), kept) << name;
        }
    }
    // A resize scales only what is shown after it.
    window.resize({1600, 900});
    Sprite::_update_render_context(window);
    const std::pair<int, int> larger{window.resolution.first - window.sidebar_width, window.resolution.second};
    EXPECT_EQ(size_of(rooms[0]->image()), larger);
    // The steps ended with kept_b, kept_c. Showing kept_a after the resize puts it in front and
    // pushes kept_c out.
    EXPECT_EQ(Background::kept_names(), (std::vector<std::string>{"kept_a", "kept_b"}));
    EXPECT_FALSE(cls.holds_picture("kept_c"));
}

TEST_F(Backgrounds, ABrokenPictureFailsWhenItsRoomIsReadOrFirstShownNamingTheFile) {
    struct Broken {
        std::string what;
        std::string contents;    // empty: a folder in the picture's place
        bool broken_after_read;  // whole when the room was read, changed on disk before it is shown
        std::string reason;
    };
    const std::string shipped = GameHarness::default_resource_root() + "/img/room/room_default.png";
    std::ifstream in(shipped, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Changed in the middle, so the file keeps its length and its header and only a checksum can
    // tell.
    const std::string damaged = hostile::flipped(png, png.size() / 2);
    // The first 80 bytes include the 8-byte PNG signature and the 25-byte header chunk, so the cut
    // falls after the size is known. The oversized picture is to be refused for the 30000 x 30000
    // pixels it claims.
    const std::vector<Broken> cases = {
        {"not a PNG", "GIF89a not a png", false, "not a PNG file"},
        {"a folder", "", false, "Is a directory"},
        {"cut short after its header", png.substr(0, 80), false, "cut short"},
        {"damaged in its data", damaged, false, "fails its checksum"},
        {"a picture bomb", hostile::png_claiming(30000, 30000), false, "30000 x 30000 pixels"},
        {"cut short while the game runs", png.substr(0, 80), true, "cut short"},
        {"damaged while the game runs", damaged, true, "fails its checksum"},
        {"a picture bomb while the game runs", hostile::png_claiming(30000, 30000), true, "30000 x 30000 pixels"},
        {"a folder while the game runs", "", true, "Is a directory"},
    };
    GameHarness harness;
    res::set_root(tree.path());
    Sprite::_update_render_context(*harness.render_context);
    int index = 0;
    for (const Broken& broken : cases) {
        SCOPED_TRACE(broken.what);
        // A fresh name per case, so no picture kept from an earlier case can stand in for the
        // broken one.
        const std::string name = "broken_" + std::to_string(index++);
        const std::string file = "img/" + path_of(name);
        auto damage = [&] {
            // Removes a file or a folder and accepts that nothing is there. A whole picture
            // already lies at this path in the cases damaged after reading.
            std::filesystem::remove_all(tree.path() + "/" + file);
            if (broken.contents.empty()) {
                tree.mkdir(file);
            } else {
                tree.write(file, broken.contents);
            }
        };
        if (broken.broken_after_read) {
            tree.write(file, png);
        } else {
            damage();
        }
        // Tells the two places of failure apart: it stays false if the constructor throws and is
        // true if only `image()` does.
        bool read = false;
        try {
            Background room(name);
            read = true;
            if (broken.broken_after_read) damage();
            (void)room.image();
            ADD_FAILURE() << "a broken picture was shown";
        } catch (const std::runtime_error& failure) {
            const std::string line = failure.what();
            // The message must name the picture's path followed by a colon, and then give the
            // reason for this case.
            EXPECT_NE(line.find(path_of(name) + ": "), std::string::npos) << line;
            EXPECT_NE(line.find(broken.reason), std::string::npos) << line;
        }
        EXPECT_EQ(read, broken.broken_after_read);
    }
    EXPECT_ANY_THROW(Background("nowhere"));
}
