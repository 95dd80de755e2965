#include "sprites/background.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/temp_tree.hpp"
#include "harness/game_harness.hpp"
#include "base/res.hpp"

namespace {

// The shipped pictures and font, and two more backgrounds, both copies of
// the shipped one.
class Backgrounds : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string shipped = GameHarness::default_resource_root();
        for (const char* folder : {"img", "font"}) {
            std::filesystem::copy(shipped + "/" + folder, tree.mkdir(folder), std::filesystem::copy_options::recursive);
        }
        for (const char* name : {"hall", "crypt"}) {
            std::filesystem::copy_file(shipped + "/img/room/room_default.png",
                                       tree.path() + "/img/room/room_" + name + ".png",
                                       std::filesystem::copy_options::overwrite_existing);
        }
        res::set_root(tree.path());
    }

    TempTree tree;
};

std::pair<int, int> size_of(const Picture& picture) { return {picture.width(), picture.height()}; }

}  // namespace

TEST_F(Backgrounds, CoverTheRoomAndFollowEveryResizeForEveryName) {
    GameHarness harness;
    res::set_root(tree.path());
    RenderContext& window = *harness.render_context;
    Sprite::_update_render_context(window);
    Background hall("hall");
    EXPECT_EQ(hall.sprite_type(), SpriteType::GHOST);
    EXPECT_EQ(hall.z_index, ZIndex::BACKGROUND);
    EXPECT_EQ(hall.rect(), (Rect{window.sidebar_width, 0, 13 * window.tile_size, 9 * window.tile_size}));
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
    ASSERT_NE(larger, room_area);
    EXPECT_EQ(size_of(hall.image()), larger);
    EXPECT_EQ(size_of(Background("crypt").image()), larger);
}

TEST_F(Backgrounds, AMissingPictureFailsAndIsNotRememberedForResizes) {
    GameHarness harness;
    res::set_root(tree.path());
    Sprite::_update_render_context(*harness.render_context);
    EXPECT_ANY_THROW(Background("nowhere"));
    EXPECT_NO_THROW(Sprite::_update_render_context(*harness.render_context));
}
